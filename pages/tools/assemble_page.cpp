// Assembles one stored page from a template, so the two level pages can share their script.
// A line holding only <!--#include NAME--> is replaced by the file NAME from the template's folder
// (includes may nest). The stored page is plain ASCII with CR LF line ends.
//
//   marrowbay-assemble-page TEMPLATE OUTPUT

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// The NAME of a line that holds only <!--#include NAME--> (blanks around it allowed), or "".
std::string includedName(const std::string& line) {
    static const std::string open = "<!--#include ";
    static const std::string close = "-->";
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t");
    if (first == std::string::npos || line.compare(first, open.size(), open) != 0 ||
        last + 1 < first + open.size() + close.size() ||
        line.compare(last + 1 - close.size(), close.size(), close) != 0) {
        return "";
    }
    std::string name =
        line.substr(first + open.size(), last + 1 - close.size() - first - open.size());
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
        if (!plain) {
            return "";
        }
    }
    return name;
}

std::string expand(const std::filesystem::path& path, int depth) {
    if (depth > 8) {
        throw std::runtime_error("includes nest too deep at " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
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
        if (const std::string name = includedName(line); !name.empty()) {
            result += expand(path.parent_path() / name, depth + 1);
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
