// SPDX-License-Identifier: MIT
// Assembles one stored page from a template and the pieces it includes, so that both level pages
// come from one template. In the template, @NAME@ stands for the value given as NAME=VALUE (a name
// with no value is an error); then a line holding only <!--#include NAME--> is replaced by the file
// NAME from the template's folder (includes may nest; included files are taken as they are). The
// stored page is plain ASCII with CR LF line ends.
//
//   marrowbay-assemble-page TEMPLATE OUTPUT [NAME=VALUE]...

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// A variable's name: letters, digits and underscores.
bool IsName(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

// The line with each @NAME@ replaced by its value. An @ that starts no @NAME@ stays as it is.
std::string substitute(const std::string& line, const Variables& variables,
                       const std::string& where) {
    std::string result;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto open = line.find('@', at);
        const auto close = open == std::string::npos ? open : line.find('@', open + 1);
        if (close == std::string::npos) {
            break;
        }
        const std::string name = line.substr(open + 1, close - open - 1);
        if (!IsName(name)) {
            result.append(line, at, open + 1 - at);
            at = open + 1;
            continue;
        }
        const auto value = variables.find(name);
        if (value == variables.end()) {
            throw std::runtime_error(where + ": no value given for @" + name + "@");
        }
        result.append(line, at, open - at);
        result += value->second;
        at = close + 1;
    }
    result.append(line, at, std::string::npos);
    return result;
}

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

std::string expand(const std::filesystem::path& path, int depth, const Variables& variables) {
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
        const std::string where = path.string() + ":" + std::to_string(number);
        if (depth == 0) {
            line = substitute(line, variables, where);
        }
        for (unsigned char c : line) {
            if (c >= 0x80 || (c < 0x20 && c != '\t')) {
                throw std::runtime_error(where + ": not plain ASCII");
            }
        }
        if (const std::string name = includedName(line); !name.empty()) {
            result += expand(path.parent_path() / name, depth + 1, variables);
        } else {
            result += line;
            result += "\r\n";
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: marrowbay-assemble-page TEMPLATE OUTPUT [NAME=VALUE]...\n";
        return 2;
    }
    try {
        Variables variables;
        for (int i = 3; i < argc; ++i) {
            const std::string definition = argv[i];
            const auto equals = definition.find('=');
            if (equals == std::string::npos || !IsName(definition.substr(0, equals))) {
                throw std::runtime_error("not NAME=VALUE: " + definition);
            }
            variables[definition.substr(0, equals)] = definition.substr(equals + 1);
        }
        const std::string page = expand(argv[1], 0, variables);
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
