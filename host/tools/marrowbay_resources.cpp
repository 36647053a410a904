// SPDX-License-Identifier: MIT
// Lists the resource store or writes one entry's bytes, from the same store code as the game.
//
//   marrowbay-resources list       every key with its kind and size
//   marrowbay-resources cat KEY    the entry's bytes on standard output

#include "host/resource_store.h"

#include <cstdio>
#include <iostream>
#include <string_view>

namespace {

int Usage() {
    std::cerr << "usage: marrowbay-resources list\n"
                 "       marrowbay-resources cat KEY\n";
    return 2;
}

int List() {
    int missing = 0;
    for (const auto& entry : marrowbay::ResourceCatalogue()) {
        const auto key = marrowbay::KeyText(entry);
        if (auto resource = marrowbay::LoadCatalogueEntry(entry)) {
            std::printf("%-16s %-8s %8zu\n", key.c_str(),
                        std::string(marrowbay::ContentKindName(resource->kind)).c_str(),
                        resource->Contents().size());
        } else {
            std::printf("%-16s %-8s %8s\n", key.c_str(), "missing", "-");
            ++missing;
        }
    }
    if (missing > 0) {
        std::cerr << "marrowbay-resources: " << missing << " keys have no bundled content\n";
        return 1;
    }
    return 0;
}

int Cat(std::string_view key) {
    auto resource = marrowbay::LookupResource(key);
    if (!resource) {
        std::cerr << "marrowbay-resources: no resource under the key \"" << key << "\"\n";
        return 1;
    }
    const auto bytes = resource->Contents();
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        std::perror("marrowbay-resources: cannot write the resource");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "list") {
        return List();
    }
    if (argc == 3 && std::string_view(argv[1]) == "cat") {
        return Cat(argv[2]);
    }
    return Usage();
}
