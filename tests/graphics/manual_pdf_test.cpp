// The manual set as a PDF file by Qt's own writer: a whole file with one page
// per page of text, or nothing at all where it cannot be written.

#include "graphics/manual_pdf.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Each test gets an empty folder of its own under the system temp directory. The process id in its
// name keeps separate test processes from sharing one.
class ManualPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("ulmar_manual_" + std::to_string(::getpid()));
        // Removes anything left by an earlier run with the same process id, so every case starts
        // from an empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Reads the file back as raw bytes. A file that cannot be opened gives an empty string.
    static std::string ReadManualBytes(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The page count the PDF's page tree gives.
    static int PdfPageCount(const std::string& pdf)
    {
        // Looks for the first "/Count " after the page tree's type marker and parses the number
        // that follows its 7 characters. If either marker is absent, the result is -1, which never
        // equals a real page count.
        const std::size_t at = pdf.find("/Type /Pages");
        const std::size_t count = pdf.find("/Count ", at);
        return at == std::string::npos || count == std::string::npos ? -1 : std::stoi(pdf.substr(count + 7));
    }

    std::filesystem::path folder;
};

TEST_F(ManualPdfTest, EveryPageOfTheTextBecomesAPageOfTheFile)
{
    struct Case {
        const char* name;
        int sections; // a heading, a paragraph and a table each
        int fewestPages, mostPages;
    };
    // The one-section text must fit on one page. Forty sections, each with a table, must need at
    // least five pages and at most one page per section.
    for (const Case& c : {Case{"short", 1, 1, 1}, Case{"long", 40, 5, 40}}) {
        SCOPED_TRACE(c.name);
        QString markdown = "# The manual\n\n";
        for (int i = 0; i < c.sections; ++i)
            markdown += QString("## Section %1\n\nSome words about the section, long enough to fill a line or "
                                "two of the page when they are set in the body font.\n\n"
                                "| command | key |\n|---|---|\n| Save | Ctrl+S |\n| Load File | Ctrl+O |\n\n")
                            .arg(i + 1);
        const std::filesystem::path file = folder / (std::string(c.name) + ".pdf");
        // The title and the target path go in with the markdown. The outcome reports success, the
        // page count and an error text.
        const ManualPdfOutcome outcome = WriteManualPdf(markdown, "Test manual", QString::fromStdString(file.string()));
        ASSERT_TRUE(outcome.written) << outcome.error.toStdString();
        EXPECT_GE(outcome.pages, c.fewestPages);
        EXPECT_LE(outcome.pages, c.mostPages);
        const std::string pdf = ReadManualBytes(file);
        // A whole file starts with the PDF header at offset 0 and has its end marker within its
        // last 16 bytes.
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
        EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos) << "a whole file";
        // The page tree in the file must agree with the count the writer reported.
        EXPECT_EQ(PdfPageCount(pdf), outcome.pages);
    }
}

TEST_F(ManualPdfTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    // The parent folder is never created, so the writer cannot open the file.
    const std::filesystem::path file = folder / "no such folder" / "ulmar.pdf";
    const ManualPdfOutcome outcome = WriteManualPdf("# Manual\n", "Test manual", QString::fromStdString(file.string()));
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.error.isEmpty());
    // A failed write must not leave even an empty or partial file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
