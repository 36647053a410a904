#include "framework/settings_store.h"

#include <charconv>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowbay {

namespace {

// More than any real settings file holds; a bigger one is not ours and is not read.
constexpr off_t kMaxSettingsFileSize = 1 << 20;

struct StrvDeleter {
    void operator()(gchar** strings) const { g_strfreev(strings); }
};
using GStrvPtr = std::unique_ptr<gchar*, StrvDeleter>;

struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
};

// The file's bytes when it is a regular file of sensible size. Opened without blocking, so a FIFO
// or a device put in the file's place cannot hang start-up.
std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    FdCloser closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxSettingsFileSize) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > static_cast<std::size_t>(kMaxSettingsFileSize)) {
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<int> ParseWholeInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::string> UnescapeSettingsValue(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (++i == raw.size()) {
            return std::nullopt;
        }
        switch (raw[i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

CSettingsStore::CSettingsStore(std::filesystem::path configFolder, std::string_view registryKey,
                               std::string_view appName)
    : keyFolder_(std::move(configFolder) / registryKey),
      filePath_(keyFolder_ / (std::string(appName) + ".ini")), file_(g_key_file_new()) {}

std::filesystem::path CSettingsStore::DefaultConfigFolder() {
    return g_get_user_config_dir();
}

void CSettingsStore::Load() {
    file_.reset(g_key_file_new());
    const auto bytes = ReadSmallRegularFile(filePath_);
    if (!bytes) {
        return;
    }
    GErrorOut error;
    if (!g_key_file_load_from_data(file_.get(), bytes->data(), bytes->size(),
                                   G_KEY_FILE_KEEP_COMMENTS, error)) {
        file_.reset(g_key_file_new());
    }
}

// Section and value names compare without regard to letter case, as registry names do.
std::optional<std::string> CSettingsStore::FindSection(std::string_view section) const {
    const std::string wanted(section);
    GStrvPtr groups(g_key_file_get_groups(file_.get(), nullptr));
    for (gchar** group = groups.get(); group && *group; ++group) {
        if (g_ascii_strcasecmp(*group, wanted.c_str()) == 0) {
            return std::string(*group);
        }
    }
    return std::nullopt;
}

std::optional<std::string> CSettingsStore::FindEntry(const std::string& section,
                                                     std::string_view entry) const {
    const std::string wanted(entry);
    GStrvPtr keys(g_key_file_get_keys(file_.get(), section.c_str(), nullptr, nullptr));
    for (gchar** key = keys.get(); key && *key; ++key) {
        if (g_ascii_strcasecmp(*key, wanted.c_str()) == 0) {
            return std::string(*key);
        }
    }
    return std::nullopt;
}

std::string CSettingsStore::EnsureSection(std::string_view section) {
    if (auto existing = FindSection(section)) {
        return *existing;
    }
    // GKeyFile has no call that adds a bare group; a value set and removed again leaves one.
    const std::string name(section);
    g_key_file_set_value(file_.get(), name.c_str(), "Placeholder", "");
    g_key_file_remove_key(file_.get(), name.c_str(), "Placeholder", nullptr);
    return name;
}

std::optional<std::string> CSettingsStore::RawValue(std::string_view section,
                                                    std::string_view entry) {
    const std::string group = EnsureSection(section);
    const auto key = FindEntry(group, entry);
    if (!key) {
        return std::nullopt;
    }
    GCharPtr value(g_key_file_get_value(file_.get(), group.c_str(), key->c_str(), nullptr));
    if (!value) {
        return std::nullopt;
    }
    return std::string(value.get());
}

std::string CSettingsStore::GetProfileString(std::string_view section, std::string_view entry,
                                             std::string_view defaultValue) {
    // Read raw and unescaped here: a path need not be valid UTF-8, which GKeyFile's own string
    // reader insists on.
    if (const auto raw = RawValue(section, entry)) {
        if (auto value = UnescapeSettingsValue(*raw)) {
            return *value;
        }
    }
    return std::string(defaultValue);
}

int CSettingsStore::GetProfileInt(std::string_view section, std::string_view entry,
                                  int defaultValue) {
    if (const auto raw = RawValue(section, entry)) {
        return ParseWholeInt(*raw).value_or(defaultValue);
    }
    return defaultValue;
}

void CSettingsStore::WriteProfileString(std::string_view section, std::string_view entry,
                                        std::string_view value) {
    const std::string group = EnsureSection(section);
    const std::string key = FindEntry(group, entry).value_or(std::string(entry));
    g_key_file_set_string(file_.get(), group.c_str(), key.c_str(), std::string(value).c_str());
}

void CSettingsStore::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    const std::string group = EnsureSection(section);
    const std::string key = FindEntry(group, entry).value_or(std::string(entry));
    g_key_file_set_integer(file_.get(), group.c_str(), key.c_str(), value);
}

void CSettingsStore::DeleteSection(std::string_view section) {
    if (const auto group = FindSection(section)) {
        g_key_file_remove_group(file_.get(), group->c_str(), nullptr);
    }
}

std::string CSettingsStore::ToText() const {
    gsize length = 0;
    GCharPtr data(g_key_file_to_data(file_.get(), &length, nullptr));
    return data ? std::string(data.get(), length) : std::string();
}

bool CSettingsStore::Save() const {
    if (g_mkdir_with_parents(keyFolder_.c_str(), 0700) != 0) {
        return false;
    }
    const std::string text = ToText();
    // g_file_set_contents writes a temporary file beside the target and renames it into place.
    return g_file_set_contents(filePath_.c_str(), text.data(), static_cast<gssize>(text.size()),
                               nullptr);
}

void CSettingsStore::Remove() const {
    unlink(filePath_.c_str());
    rmdir(keyFolder_.c_str()); // refused unless the folder is empty, which is what we want
}

} // namespace marrowbay
