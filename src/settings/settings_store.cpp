#include "settings/settings_store.h"

#include "foundation/ascii.h"
#include "foundation/build_identity.h"
#include "platform/file_names.h"
#include "platform/game_text.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString KeyOf(const std::string& section, const std::string& name)
{
    return QString::fromStdString(section) + '/' + QString::fromStdString(name);
}

// A hand-edited value with an unquoted comma reads as a list; it is one text to us.
QString TextOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

namespace {

// Why the file cannot be written (an errno value), or 0 when it can. The write
// is retraced step by step: the file opened for writing, a temporary file made
// beside it and `bytes` written into it and flushed (a full disk refuses the
// bytes, not the file), and a temporary file taking another one's name there,
// as the finished file takes the settings file's. The settings file is left as
// it is.
int WriteFault(const std::string& file, std::size_t bytes)
{
    int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    else if (errno != ENOENT)
        return errno;
    std::string first = file + ".XXXXXX";
    fd = ::mkostemp(first.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int fault = 0;
    const std::string text(std::max<std::size_t>(bytes, 1), ' ');
    for (std::size_t done = 0; fault == 0 && done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0)
            fault = wrote < 0 ? errno : EIO;
        else
            done += std::size_t(wrote);
    }
    if (fault == 0 && ::fsync(fd) != 0)
        fault = errno;
    if (::close(fd) != 0 && fault == 0)
        fault = errno;
    if (fault == 0) {
        std::string second = file + ".XXXXXX";
        fd = ::mkostemp(second.data(), O_CLOEXEC);
        if (fd < 0) {
            fault = errno;
        } else {
            ::close(fd);
            if (::rename(first.c_str(), second.c_str()) == 0) {
                first = second;
            } else {
                fault = errno;
                ::unlink(second.c_str());
            }
        }
    }
    ::unlink(first.c_str());
    return fault;
}

// About the size of the settings file's text: its sections, names and values.
std::size_t TextSize(QSettings& settings)
{
    std::size_t size = 0;
    for (const QString& key : settings.allKeys())
        size += std::size_t(key.size()) + std::size_t(TextOf(settings.value(key)).toUtf8().size()) + 4;
    return size;
}

} // namespace

int IntFromSettingsText(const std::string& text, int fallback)
{
    std::size_t at = 0;
    while (at < text.size() && IsAsciiSpace(text[at]))
        ++at;
    std::size_t end = text.size();
    while (end > at && IsAsciiSpace(text[end - 1]))
        --end;
    if (at < end && text[at] == '+')
        ++at;
    int value = 0;
    const char* first = text.data() + at;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || stop != last)
        return fallback;
    return value;
}

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QStringLiteral("ostravinek"), QString::fromLatin1(BuildName)))
{
}

QtSettingsStore::QtSettingsStore(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::ReadString(const std::string& section, const std::string& name,
                                        const std::string& fallback)
{
    const QVariant value = settings_->value(KeyOf(section, name));
    if (!value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return TextOf(value).toStdString();
}

void QtSettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    // Text that is not UTF-8 (a file name in other bytes) goes in as bytes, which
    // the file keeps as "@ByteArray(...)"; everything else stays plain text.
    if (IsValidUtf8(value))
        settings_->setValue(KeyOf(section, name), QString::fromStdString(value));
    else
        settings_->setValue(KeyOf(section, name), QByteArray::fromStdString(value));
}

int QtSettingsStore::ReadInt(const std::string& section, const std::string& name, int fallback)
{
    const QVariant value = settings_->value(KeyOf(section, name));
    if (!value.isValid())
        return fallback;
    return IntFromSettingsText(TextOf(value).toStdString(), fallback);
}

void QtSettingsStore::WriteInt(const std::string& section, const std::string& name, int value)
{
    settings_->setValue(KeyOf(section, name), value);
}

void QtSettingsStore::Remove(const std::string& section, const std::string& name)
{
    settings_->remove(KeyOf(section, name));
}

std::optional<SettingsWriteFault> QtSettingsStore::Sync()
{
    // The status keeps the first fault since the start: only a clean status
    // tells whether this write failed, else the retrace has to.
    const bool statusTells = settings_->status() == QSettings::NoError;
    settings_->sync();
    const bool failed = settings_->status() == QSettings::AccessError;
    if (!failed && statusTells)
        return std::nullopt;
    // Qt keeps the system's reason to itself: the retrace asks the system again.
    const std::string file = FileNameBytes(settings_->fileName());
    const int code = WriteFault(file, TextSize(*settings_));
    if (code == 0 && !(failed && statusTells))
        return std::nullopt;
    return SettingsWriteFault{file, code};
}

std::string SettingsWriteFault::Text() const
{
    std::string text = "'" + file + "'\n\nThe settings could not be written.\n";
    if (code == 0)
        return text + "The system gave no reason when it was tried again.";
    return text + std::strerror(code) + "\nError Code is " + std::to_string(code);
}

std::string MemorySettingsStore::ReadString(const std::string& section, const std::string& name,
                                            const std::string& fallback)
{
    const auto found = values_.find({section, name});
    return found == values_.end() ? fallback : found->second;
}

void MemorySettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    values_[{section, name}] = value;
}

int MemorySettingsStore::ReadInt(const std::string& section, const std::string& name, int fallback)
{
    const auto found = values_.find({section, name});
    return found == values_.end() ? fallback : IntFromSettingsText(found->second, fallback);
}

void MemorySettingsStore::WriteInt(const std::string& section, const std::string& name, int value)
{
    values_[{section, name}] = std::to_string(value);
}

void MemorySettingsStore::Remove(const std::string& section, const std::string& name)
{
    values_.erase({section, name});
}

bool MemorySettingsStore::Has(const std::string& section, const std::string& name) const
{
    return values_.count({section, name}) != 0;
}
