#include "foundation/build_identity.h"
#include "settings/app_settings.h"
#include "settings/settings_store.h"
#include "support/qt_application.h"
#include "support/folder_flag.h"
#include "settings_samples.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <cstring>

namespace {

// Each test starts from an empty settings file in the test's own config folder.
class QtSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        QSettings settings(QStringLiteral("ostravinek"), QString::fromLatin1(BuildName));
        settings.clear();
        settings.sync();
    }

    static QString FileText()
    {
        QFile file(QSettings(QStringLiteral("ostravinek"), QString::fromLatin1(BuildName)).fileName());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(QtSettingsStoreTest, KeptInTheBuildsOwnFile)
{
    QtSettingsStore store;
    const QString expected = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath(QStringLiteral("ostravinek/%1.conf").arg(QString::fromLatin1(BuildName)));
    EXPECT_EQ(store.Settings().fileName(), expected);
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    if (!home.isEmpty()) {
        EXPECT_TRUE(expected.startsWith(QString::fromLocal8Bit(home))) << "tests never touch the user's settings";
    }
}

TEST_F(QtSettingsStoreTest, StringsAndIntegers)
{
    {
        QtSettingsStore store;
        store.WriteString("Settings", "FileViewer", "/opt/a, b; \"c\" = d");
        store.WriteString("Settings", "PrintFooterText", "@at the start");
        store.WriteString("Settings", "RTFEditor", "/opt/édition");
        store.WriteInt("Settings", "Backup Files", -12);
        store.WriteString("Settings", "Graded Option", "three");
    }
    QtSettingsStore store;
    EXPECT_EQ(store.ReadString("Settings", "FileViewer", ""), "/opt/a, b; \"c\" = d");
    EXPECT_EQ(store.ReadString("Settings", "PrintFooterText", ""), "@at the start");
    EXPECT_EQ(store.ReadString("Settings", "RTFEditor", ""), "/opt/édition");
    EXPECT_EQ(store.ReadInt("Settings", "Backup Files", 0), -12);
    EXPECT_EQ(store.ReadInt("Settings", "Graded Option", 3), 3) << "not a number";
    EXPECT_EQ(store.ReadInt("Settings", "Absent", 5), 5);
    EXPECT_EQ(store.ReadString("Settings", "Absent", "NULL"), "NULL");
    EXPECT_EQ(store.ReadString("settings", "FileViewer", "none"), "none") << "one spelling per name";

    store.Remove("Settings", "FileViewer");
    EXPECT_EQ(store.ReadString("Settings", "FileViewer", "gone"), "gone");
}

// File names are the file system's bytes, UTF-8 or not; a text as earlier
// versions wrote it still reads.
TEST_F(QtSettingsStoreTest, TextsThatAreNotUtf8KeepTheirBytes)
{
    const struct {
        const char* name;
        std::string value;
        const char* inFile; // how the file shows it
    } cases[] = {
        {"File1", "/tmp/caf\xe9-\xff.pgn", "File1=@ByteArray(/tmp/caf\\xe9-\\xff.pgn)"},
        {"File2", std::string("/tmp/a(b)\\c\x80\0z.pgn", 18), "File2=@ByteArray("},
        {"File3", "/tmp/caf\xc3\xa9.pgn", "File3=/tmp/caf\xc3\xa9.pgn"},
        {"File4", "@ByteArray(x)", "File4=@@ByteArray(x)"},
    };
    {
        QtSettingsStore store;
        for (const auto& c : cases)
            store.WriteString("FileList", c.name, c.value);
    }
    const QString file = FileText();
    QtSettingsStore store;
    for (const auto& c : cases) {
        EXPECT_EQ(store.ReadString("FileList", c.name, ""), c.value) << c.name;
        EXPECT_TRUE(file.contains(QString::fromUtf8(c.inFile))) << c.name;
    }
}

TEST_F(QtSettingsStoreTest, HandEditedListReadsAsOneText)
{
    {
        QSettings settings(QStringLiteral("ostravinek"), QString::fromLatin1(BuildName));
        settings.setValue(QStringLiteral("Settings/FileViewer"), QStringList{"/usr/bin/a", "b"});
    }
    QtSettingsStore store;
    EXPECT_EQ(store.ReadString("Settings", "FileViewer", ""), "/usr/bin/a, b");
}

TEST_F(QtSettingsStoreTest, FullRoundTripThroughTheFile)
{
    const AppSettings unusual = UnusualSettings();
    ApplicationSection section;
    section.windowPlacement.normalPosition = {80, 50, 720, 500};
    section.verticalRatio = 0.42;
    section.navigationBar = false;
    {
        QtSettingsStore store;
        WriteToINI(store, unusual);
        SaveApplicationSettings(store, section);
    }
    EXPECT_TRUE(FileText().contains(QStringLiteral("NavigationBar=NO")));

    QtSettingsStore store;
    AppSettings back;
    ReadFromINI(store, back);
    EXPECT_EQ(WrittenValues(back), WrittenValues(unusual));
    EXPECT_EQ(back.rtfEditor, "/opt/édition/rtf");
    EXPECT_EQ(back.printHeaderText, unusual.printHeaderText);
    EXPECT_EQ(back.recentFiles.Entries(), unusual.recentFiles.Entries());
    EXPECT_TRUE(back.treeFont.stored);

    ApplicationSection sectionBack;
    LoadApplicationSettings(store, sectionBack);
    EXPECT_TRUE(sectionBack.windowPlacementStored);
    EXPECT_EQ(sectionBack.windowPlacement, section.windowPlacement);
    EXPECT_DOUBLE_EQ(sectionBack.verticalRatio, 0.42);
    EXPECT_FALSE(sectionBack.navigationBar);
}

TEST_F(QtSettingsStoreTest, FirstRunPaletteInTheFile)
{
    {
        QtSettingsStore store;
        AppSettings settings;
        ReadFromINI(store, settings);
        EXPECT_EQ(settings.backgroundColour, 0xB1D6BCu);
    }
    QtSettingsStore store;
    EXPECT_EQ(store.ReadString("Settings", "Arrow3 Colour", ""), "C7726B");
    EXPECT_EQ(store.ReadString("Settings", "Font Colour ( Branch )", ""), "FFFFFF");
}

// Settings whose file cannot be written are named with the reason, whichever
// step of the write fails: the temporary file beside the file, or its taking
// the file's name. The file is left as it was.
TEST_F(QtSettingsStoreTest, AFailedWriteIsNamedWithItsReasonWhateverStepFails)
{
    const struct {
        const char* what;
        std::string name; // of the settings file
        int folderFlag;   // set on the file's folder while the settings are written, or 0
        int code;
    } cases[] = {
        {"a name that leaves no room for the temporary file's", std::string(251, 'u') + ".ini", 0, ENAMETOOLONG},
        {"a folder where nothing is made", "Ulmar.conf", FS_IMMUTABLE_FL, EPERM},
        {"a folder where the temporary file is made but cannot take the file's name", "Ulmar.conf", FS_APPEND_FL,
         EPERM},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QString::fromStdString(c.name));
        {
            QFile existing(file);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write("[Settings]\nOpenLast=YES\n");
        }
        FolderFlag flag(folder.path().toStdString(), c.folderFlag);
        if (c.folderFlag != 0 && !flag.Set()) {
            ++skipped;
            continue;
        }
        auto store = std::make_unique<QtSettingsStore>(std::make_unique<QSettings>(file, QSettings::IniFormat));
        store->WriteString("Settings", "OpenLast", "NO");
        const std::optional<SettingsWriteFault> fault = store->Sync();
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->Text(), "'" + file.toStdString() + "'\n\nThe settings could not be written.\n" +
                                     std::strerror(c.code) + "\nError Code is " + std::to_string(c.code));
        QFile kept(file);
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "[Settings]\nOpenLast=YES\n");
        flag.Clear();
        // Where nothing is removed, Qt's lock file stays behind and would hold up the next write for half a minute.
        QFile::remove(file + ".lock");
        store.reset();
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need folder flags, which this file system or user cannot set";
}

// A disk that takes no more bytes: the file system still makes files, so a
// retrace of empty files goes through where the store's write did not.
class ShortDisk {
public:
    explicit ShortDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Past the limit a write fails with EFBIG instead of ending the process.
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ShortDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }
    ShortDisk(const ShortDisk&) = delete;
    ShortDisk& operator=(const ShortDisk&) = delete;
    bool Set() const { return set_; }

private:
    rlimit before_{};
    void (*signalBefore_)(int) = SIG_DFL;
    bool set_ = false;
};

// Whenever the store's write fails it says so, naming the file with the
// system's reason when a second try finds it, and without one when the second
// try goes through. The file is left as it was.
TEST_F(QtSettingsStoreTest, AWriteThatFailsIsReportedWhateverTheRetraceFinds)
{
    const struct {
        const char* what;
        rlim_t bytes; // that a file may hold
        int code;
    } cases[] = {
        {"no byte fits", 0, EFBIG},
        // The store's first write (its lock file's record) is longer than the retrace of so small a text.
        {"a few bytes fit", 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Ulmar.conf"));
        {
            QFile existing(file);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write("[Settings]\nOpenLast=YES\n");
        }
        auto store = std::make_unique<QtSettingsStore>(std::make_unique<QSettings>(file, QSettings::IniFormat));
        store->WriteString("Settings", "OpenLast", "NO");
        std::optional<SettingsWriteFault> fault;
        {
            ShortDisk disk(c.bytes);
            ASSERT_TRUE(disk.Set());
            fault = store->Sync();
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(*fault, (SettingsWriteFault{file.toStdString(), c.code}));
        EXPECT_EQ(fault->Text(), "'" + file.toStdString() + "'\n\nThe settings could not be written.\n" +
                                     (c.code ? std::string(std::strerror(c.code)) + "\nError Code is " +
                                                   std::to_string(c.code)
                                             : std::string("The system gave no reason when it was tried again.")));
        QFile kept(file);
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "[Settings]\nOpenLast=YES\n");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("Ulmar.conf")})
            << "nothing of either write is left";
        // Written once the disk takes bytes again.
        EXPECT_FALSE(store->Sync().has_value());
        store.reset();
        EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Settings/OpenLast").toString(), "NO");
    }
}

} // namespace
