// Private profiles (INI text) and the system profile.
#include "platform/internal/kernel.h"
#include "platform/kernel/kernel_private.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct ProfileText {
    std::vector<std::string> lines;  // without line ends
    std::string lineEnd;             // the file's own, "\r\n" for new files
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// False when the file does not exist or cannot be read.
bool LoadProfile(const std::string& hostPath, ProfileText* text) {
    text->lines.clear();
    text->lineEnd = "\r\n";
    FILE* f = std::fopen(hostPath.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
    size_t firstNewline = data.find('\n');
    if (firstNewline != std::string::npos && (firstNewline == 0 || data[firstNewline - 1] != '\r'))
        text->lineEnd = "\n";
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text->lines.push_back(line);
        pos = end + 1;
    }
    return true;
}

// The section name of a "[name]" line.
bool ParseSection(const std::string& line, std::string* name) {
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and value of a "key=value" line; comments (";") are not keys.
bool ParseEntry(const std::string& line, std::string* key, std::string* value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    *key = Trim(t.substr(0, eq));
    if (value) *value = Trim(t.substr(eq + 1));
    return true;
}

// Lines [begin, end) of the first section of that name: begin is its header.
bool FindSection(const ProfileText& text, const char* section, size_t* begin, size_t* end) {
    std::string name;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (!ParseSection(text.lines[i], &name) || !PlatformNamesEqual(name.c_str(), section))
            continue;
        size_t j = i + 1;
        while (j < text.lines.size() && !ParseSection(text.lines[j], &name)) ++j;
        *begin = i;
        *end = j;
        return true;
    }
    return false;
}

// The line index of a key inside a section, or npos.
size_t FindEntry(const ProfileText& text, size_t begin, size_t end, const char* key,
                 std::string* value) {
    std::string k;
    for (size_t i = begin + 1; i < end; ++i)
        if (ParseEntry(text.lines[i], &k, value) && PlatformNamesEqual(k.c_str(), key)) return i;
    return std::string::npos;
}

// Copies a list of names, each ended by a null, with a final extra null.
DWORD CopyNameList(const std::vector<std::string>& names, LPSTR out, DWORD size) {
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    DWORD used = 0;
    for (const std::string& name : names) {
        if (used + name.size() + 1 > size - 1) {
            // Too small: the last name is cut and the list ends with two nulls
            // (nothing of it fits when the names before filled the buffer).
            DWORD room = used + 2 <= size ? size - 2 - used : 0;
            std::memcpy(out + used, name.data(), room);
            out[size - 2] = '\0';
            out[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(out + used, name.c_str(), name.size() + 1);
        used += DWORD(name.size() + 1);
    }
    out[used] = '\0';
    if (used == 0) out[1] = '\0';  // an empty list is two nulls
    return used;
}

DWORD CopyString(const std::string& s, LPSTR out, DWORD size) {
    DWORD n = DWORD(std::min<size_t>(s.size(), size - 1));
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return n;
}

DWORD ReadProfileString(const std::string& hostPath, LPCSTR section, LPCSTR key, LPCSTR def,
                        LPSTR out, DWORD size) {
    if (!out || size == 0) return 0;
    ProfileText text;
    LoadProfile(hostPath, &text);
    std::string name, value;
    if (!section) {
        std::vector<std::string> names;
        for (const std::string& line : text.lines)
            if (ParseSection(line, &name)) names.push_back(name);
        return CopyNameList(names, out, size);
    }
    size_t begin, end;
    bool haveSection = FindSection(text, section, &begin, &end);
    if (!key) {
        std::vector<std::string> names;
        if (haveSection)
            for (size_t i = begin + 1; i < end; ++i)
                if (ParseEntry(text.lines[i], &name, nullptr)) names.push_back(name);
        return CopyNameList(names, out, size);
    }
    if (haveSection && FindEntry(text, begin, end, key, &value) != std::string::npos) {
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return CopyString(value, out, size);
    }
    std::string fallback = def ? def : "";
    while (!fallback.empty() && IsBlank(fallback.back())) fallback.pop_back();
    return CopyString(fallback, out, size);
}

UINT ReadProfileInt(const std::string& hostPath, LPCSTR section, LPCSTR key, INT def) {
    if (!section || !key) return UINT(def);
    ProfileText text;
    if (!LoadProfile(hostPath, &text)) return UINT(def);
    size_t begin, end;
    std::string value;
    if (!FindSection(text, section, &begin, &end) ||
        FindEntry(text, begin, end, key, &value) == std::string::npos)
        return UINT(def);
    // The leading number of the value: decimal with an optional sign, or
    // hexadecimal after "0x"; no number gives 0.
    const char* p = value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = (*p++ == '-');
    unsigned long result = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        for (p += 2;; ++p) {
            int d = (*p >= '0' && *p <= '9')   ? *p - '0'
                    : (*p >= 'a' && *p <= 'f') ? *p - 'a' + 10
                    : (*p >= 'A' && *p <= 'F') ? *p - 'A' + 10
                                               : -1;
            if (d < 0) break;
            result = result * 16 + unsigned(d);
        }
    } else {
        for (; *p >= '0' && *p <= '9'; ++p) result = result * 10 + unsigned(*p - '0');
    }
    UINT v = UINT(result);
    return negative ? UINT(0u - v) : v;
}

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Writes the text. An existing file is replaced through a temporary file in
// the same folder, so a failed write leaves the old file whole.
bool SaveProfile(const std::string& hostPath, const ProfileText& text) {
    std::string data;
    for (const std::string& line : text.lines) data += line + text.lineEnd;
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) {
        int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            PlatformSetErrorFromErrno(errno);
            return false;
        }
        bool ok = WriteAll(fd, data);
        if (close(fd) != 0) ok = false;
        if (!ok) {
            PlatformSetErrorFromErrno(errno ? errno : EIO);
            unlink(hostPath.c_str());
        }
        return ok;
    }
    std::string temp = hostPath + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        PlatformSetErrorFromErrno(errno);
        return false;
    }
    bool ok = fchmod(fd, st.st_mode & 07777) == 0 && WriteAll(fd, data);
    if (close(fd) != 0) ok = false;
    if (ok && rename(name.data(), hostPath.c_str()) != 0) ok = false;
    if (!ok) {
        PlatformSetErrorFromErrno(errno ? errno : EIO);
        unlink(name.data());
    }
    return ok;
}

std::string SystemProfilePath() {
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return std::string();
        base = std::string(home) + "/.config";
    }
    return base + "/carvette/system.ini";
}

}  // namespace

DWORD WINAPI GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                     LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
    return ReadProfileString(PlatformHostPath(lpFileName), lpAppName, lpKeyName, lpDefault,
                             lpReturnedString, nSize);
}

UINT WINAPI GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                 LPCSTR lpFileName) {
    return ReadProfileInt(PlatformHostPath(lpFileName), lpAppName, lpKeyName, nDefault);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                      LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Nothing is cached, so there is nothing to flush.
    if (!lpAppName && !lpKeyName && !lpString) return TRUE;
    // A line break or a misplaced bracket or "=" would make other entries of
    // the text; such a write is refused and the file stays as it was.
    if (!lpAppName || !*lpAppName || HasLineBreak(lpAppName) || std::strchr(lpAppName, ']') ||
        (lpKeyName && (!*lpKeyName || HasLineBreak(lpKeyName) || std::strchr(lpKeyName, '=') ||
                       lpKeyName[0] == '[' || lpKeyName[0] == ';')) ||
        HasLineBreak(lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string hostPath = PlatformHostPath(lpFileName);
    ProfileText text;
    bool existed = LoadProfile(hostPath, &text);
    if (!existed && errno != ENOENT) {
        PlatformSetErrorFromErrno(errno);
        return FALSE;
    }
    size_t begin, end;
    bool haveSection = FindSection(text, lpAppName, &begin, &end);
    if (!lpKeyName) {
        // Removes the whole section.
        if (!haveSection) return TRUE;
        text.lines.erase(text.lines.begin() + begin, text.lines.begin() + end);
        return SaveProfile(hostPath, text) ? TRUE : FALSE;
    }
    if (!haveSection) {
        if (!lpString) return TRUE;
        if (!text.lines.empty() && !Trim(text.lines.back()).empty()) text.lines.push_back("");
        text.lines.push_back(std::string("[") + lpAppName + "]");
        text.lines.push_back(std::string(lpKeyName) + "=" + lpString);
        return SaveProfile(hostPath, text) ? TRUE : FALSE;
    }
    size_t at = FindEntry(text, begin, end, lpKeyName, nullptr);
    if (at != std::string::npos) {
        if (!lpString) {
            text.lines.erase(text.lines.begin() + at);
        } else {
            // The key keeps the spelling it has in the file.
            std::string key;
            ParseEntry(text.lines[at], &key, nullptr);
            text.lines[at] = key + "=" + lpString;
        }
    } else {
        if (!lpString) return TRUE;
        // After the section's last non-blank line.
        size_t insert = end;
        while (insert > begin + 1 && Trim(text.lines[insert - 1]).empty()) --insert;
        text.lines.insert(text.lines.begin() + insert, std::string(lpKeyName) + "=" + lpString);
    }
    return SaveProfile(hostPath, text) ? TRUE : FALSE;
}

UINT WINAPI GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
    std::string path = SystemProfilePath();
    if (path.empty()) return UINT(nDefault);
    return ReadProfileInt(path, lpAppName, lpKeyName, nDefault);
}

DWORD WINAPI GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                              LPSTR lpReturnedString, DWORD nSize) {
    return ReadProfileString(SystemProfilePath(), lpAppName, lpKeyName, lpDefault,
                             lpReturnedString, nSize);
}
