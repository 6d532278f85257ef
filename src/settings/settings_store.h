#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QSettings;

// Where the settings are kept: named string and integer values in named
// sections. Text is UTF-8, or bytes as they are where it is not (file names).
// A value that is absent, or an integer that does not read as one, yields the
// default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string ReadString(const std::string& section, const std::string& name,
                                   const std::string& fallback) = 0;
    virtual void WriteString(const std::string& section, const std::string& name, const std::string& value) = 0;
    virtual int ReadInt(const std::string& section, const std::string& name, int fallback) = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int value) = 0;
    virtual void Remove(const std::string& section, const std::string& name) = 0;
};

// A write of the settings file that failed: the file and the system's reason,
// or 0 when a second try found none.
struct SettingsWriteFault {
    std::string file;
    int code = 0;

    // As a message box says it.
    std::string Text() const;
    bool operator==(const SettingsWriteFault&) const = default;
};

// The user's settings file: QSettings("ostravinek", build name), on Linux
// ~/.config/ostravinek/<build name>.conf. Value names are case-sensitive here.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    // Any other settings object, such as an INI file of its own.
    explicit QtSettingsStore(std::unique_ptr<QSettings> settings);
    ~QtSettingsStore() override;

    std::string ReadString(const std::string& section, const std::string& name, const std::string& fallback) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    int ReadInt(const std::string& section, const std::string& name, int fallback) override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;
    void Remove(const std::string& section, const std::string& name) override;

    // Writes what is pending to the file; nothing when it is written, else the
    // file and the reason.
    std::optional<SettingsWriteFault> Sync();
    QSettings& Settings() { return *settings_; }

private:
    std::unique_ptr<QSettings> settings_;
};

// Settings kept in memory, every value as text as the file keeps it.
class MemorySettingsStore : public SettingsStore {
public:
    std::string ReadString(const std::string& section, const std::string& name, const std::string& fallback) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    int ReadInt(const std::string& section, const std::string& name, int fallback) override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;
    void Remove(const std::string& section, const std::string& name) override;

    bool Has(const std::string& section, const std::string& name) const;
    using Key = std::pair<std::string, std::string>;
    const std::map<Key, std::string>& Values() const { return values_; }

private:
    std::map<Key, std::string> values_;
};

// An integer as the settings text holds it: optional blanks, a sign and decimal
// digits within the int range; anything else is the fallback.
int IntFromSettingsText(const std::string& text, int fallback);
