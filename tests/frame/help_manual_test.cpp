// The manual that F1 opens is written from res/manual: it must name every
// command of the menu bar with the key the menu shows for it, and the PDF set
// from it must read as it shows.

#include "frame/command_table.h"
#include "graphics/manual_pdf.h"
#include "support/qt_application.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ManualSourceText()
{
    const char* data = std::getenv("ULMAR_TEST_DATA"); // tests/data of the source tree
    if (!data)
        return {};
    std::ifstream in(std::filesystem::path(data).parent_path().parent_path() / "res" / "manual" / "ulmar.md",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Go to &Start Position\tHome" as the manual's table writes it: "| Go to Start Position | Home |".
std::string ManualRowOf(const char* menuText)
{
    std::string label, key;
    const std::string text(menuText);
    const std::size_t tab = text.find('\t');
    for (char c : text.substr(0, tab))
        if (c != '&')
            label += c;
    if (tab != std::string::npos)
        for (char c : text.substr(tab + 1))
            if (!(c == ' ' && !key.empty() && key.back() == ' '))
                key += c;
    return "| " + label + " | " + key + (key.empty() ? "|" : " |");
}

TEST(HelpManual, NamesEveryMenuCommandWithItsKey)
{
    const std::string manual = ManualSourceText();
    ASSERT_FALSE(manual.empty()) << "res/manual/ulmar.md beside the tests' data";
    int named = 0;
    for (const MenuEntry& entry : MenuBar()) {
        if (entry.command <= 0 || entry.command == Cmd::RecentFirst)
            continue;
        const std::string row = ManualRowOf(entry.text);
        EXPECT_NE(manual.find(row), std::string::npos) << row;
        ++named;
    }
    EXPECT_GT(named, 80);
    // The two texts the bookmark and diagram items take on a marked move are named as well.
    for (const char* text : {"Remove &Bookmark\tAlt+F2", "Remove Print &Diagram\tCtrl+D"})
        EXPECT_NE(manual.find(ManualRowOf(text)), std::string::npos) << text;
}

TEST(HelpManual, NamesTheKeysOfAPlayerWithoutAMouse)
{
    const std::string manual = ManualSourceText();
    ASSERT_FALSE(manual.empty());
    EXPECT_NE(manual.find("press Tab on the board"), std::string::npos) << "the comment pane's key";
    EXPECT_NE(manual.find("Ctrl+Return accepts the text"), std::string::npos) << "the text import dialogs' key";
}

// The text lines of one page of a PDF as a reader's text extraction finds them
// (pdftotext, of poppler-utils), blanks trimmed, empty lines left out.
std::vector<std::string> PdfPageLines(const QString& pdf, int page)
{
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), pdf, QStringLiteral("-")});
    if (!extract.waitForFinished(60000) || extract.exitStatus() != QProcess::NormalExit || extract.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read page " << page << ": "
                      << extract.errorString().toStdString();
        return {};
    }
    std::vector<std::string> lines;
    for (const QString& line : QString::fromUtf8(extract.readAllStandardOutput()).split(u'\n'))
        if (!line.simplified().isEmpty())
            lines.push_back(line.simplified().toStdString());
    return lines;
}

// Each line is set once: none of the last lines of a page comes again at the head
// of the next one (hidden there, it would still be found, copied and read aloud).
TEST(HelpManual, ThePdfSetsEveryLineOnceAcrossThePageBreaks)
{
    EnsureQtApplication();
    const std::string manual = ManualSourceText();
    ASSERT_FALSE(manual.empty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("ulmar.pdf"));
    const ManualPdfOutcome outcome =
        WriteManualPdf(QString::fromStdString(manual), QStringLiteral("Ulmar user manual"), pdf);
    ASSERT_TRUE(outcome.written) << outcome.error.toStdString();
    ASSERT_GT(outcome.pages, 3);

    constexpr std::size_t Near = 3; // lines looked at on either side of a break
    std::vector<std::string> before = PdfPageLines(pdf, 1);
    for (int page = 2; page <= outcome.pages; ++page) {
        const std::vector<std::string> after = PdfPageLines(pdf, page);
        ASSERT_GT(before.size(), Near) << "page " << page - 1;
        ASSERT_GT(after.size(), Near) << "page " << page;
        // A page's last line is its number.
        ASSERT_EQ(before.back(), std::to_string(page - 1));
        for (auto line = before.end() - 1 - Near; line != before.end() - 1; ++line)
            EXPECT_EQ(std::find(after.begin(), after.begin() + Near, *line), after.begin() + Near)
                << "page " << page - 1 << " ends and page " << page << " begins with: " << *line;
        before = after;
    }
}

} // namespace
