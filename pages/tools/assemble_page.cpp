// Assembles one stored page from a template, so the two level pages can share their script.
// A line holding only <!--#include NAME--> is replaced by the file NAME from the template's folder
// (includes may nest). The stored page is plain ASCII with CR LF line ends.
//
//   marrowbay-assemble-page TEMPLATE OUTPUT

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string expand(const std::filesystem::path& path, int depth) {
    if (depth > 8) {
        throw std::runtime_error("includes nest too deep at " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    static const std::regex include(R"(^[ \t]*<!--#include ([A-Za-z0-9_.-]+)-->[ \t]*$)");
    std::string result;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        for (unsigned char c : line) {
            if (c >= 0x80 || (c < 0x20 && c != '\t')) {
                throw std::runtime_error(path.string() + ":" + std::to_string(number) +
                                         ": not plain ASCII");
            }
        }
        std::smatch match;
        if (std::regex_match(line, match, include)) {
            result += expand(path.parent_path() / match[1].str(), depth + 1);
        } else {
            result += line;
            result += "\r\n";
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: marrowbay-assemble-page TEMPLATE OUTPUT\n";
        return 2;
    }
    try {
        const std::string page = expand(argv[1], 0);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << page;
        if (!out.flush()) {
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& e) {
        std::cerr << "marrowbay-assemble-page: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
