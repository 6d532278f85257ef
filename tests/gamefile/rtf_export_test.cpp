/*
 * Golden and per-board tests of the RTF export. Each test renders a game through RenderRTF with
 * chosen PrintOptions and RTFExportSettings and passes the result through CheckedRTF. It then
 * either compares the document with a stored golden file or searches it for exact RTF fragments.
 * RTFGoldenTest builds one fixed game whose tags are full of braces and backslashes. RTFExportTest
 * enters two moves on any board and keeps both nodes for marks, comments and assessments. Table
 * cuts the information table out of a document, so row tests compare only that text; WriteRTFText
 * is also tested on its own for each text source and encoding.
 */
#include "preview_golden_game.h"
#include "rtf_structure_check.h"

#include "gamefile/preview.h"
#include "gamefile/rtf_export.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// The golden comment as it reads in the document: the game holds "caf\xe9", its
// collection is one in Windows-1252.
const std::string GoldenComment = "Braces {like this}, a back\\slash and caf\xc3\xa9.";
// The file name holds braces and a backslash, so the File row has to show its escaping.
const std::string GoldenFile = "/home/player/games/club{1}\\final.pgn";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- the goldens ---

class RTFGoldenTest : public GameTest {
protected:
    void SetUp() override
    {
        // n is the board size fixed at compile time, so builds for other sizes skip these goldens
        // instead of failing.
        if constexpr (n != 11)
            GTEST_SKIP() << "the golden game is laid out on the 11x11 board";
        game = &NewGame();
        BuildGoldenGame(*game);
        game->EditTag(SSGFDetails::Black, "Ragnar");
        game->EditTag(SSGFDetails::Event, "Club {cup} \\ final");
        game->EditTag(SSGFDetails::Date, "2026.03.01");
        game->EditTag(SSGFDetails::Opening, "Left flank");
        // The blank line between the two lines checks that the description is split into pieces
        // and the empty piece is dropped.
        game->EditTag(SSGFDetails::Description, "First line\r\n\r\nSecond line");
    }

    // Writes, checks the structure and that the golden comment reads as itself.
    std::string Render(const PrintOptions& options, RTFExportSettings settings = {})
    {
        // This overrides any caller's choice, so every golden document reads the collection's
        // bytes in the one encoding the golden comment was written for.
        settings.gameText = TextEncoding::Windows1252;
        const std::string document = RenderRTF(*game, options, settings, GoldenFile);
        const RTFScan scan = CheckedRTF(document);
        // The scanned text is UTF-8, so this match holds only if the export converted the
        // collection's bytes to RTF Unicode and did not copy them.
        EXPECT_TRUE(Contains(scan.text, GoldenComment));
        return document;
    }

    SGridFrame* game = nullptr;
};

TEST_F(RTFGoldenTest, Defaults)
{
    // All lines, two columns, indented bold Courier main line, diagrams at the
    // end, at comments and at bookmarks, header, footer, page numbers, table;
    // short notation off, as the export always runs.
    PrintOptions options;
    // Set explicitly, so the golden does not depend on this field's default.
    options.shortVariations = 0;
    ExpectGolden("rtf_defaults_n11.rtf", Render(options));
}

TEST_F(RTFGoldenTest, TheMovesReadWithTheLettersOfTheSettings)
{
    // The export takes the letters from its settings.
    PrintOptions options;
    const std::string document = Render(options);
    RTFExportSettings settings;
    settings.pieceInitials = "XQRBNY";
    const std::string lettered = Render(options, settings);
    // The capture is the from-to part of a king move. The lettered document must equal the default
    // one with each such K replaced by X, the first letter of pieceInitials, so no other byte may
    // change. The ASSERT makes sure at least one king move exists, so the equality cannot hold
    // vacuously.
    const std::regex kingMove("K([a-k][0-9]+[-x][a-k][0-9]+)");
    ASSERT_TRUE(std::regex_search(document, kingMove));
    EXPECT_EQ(lettered, std::regex_replace(document, kingMove, "X$1"));
}

TEST_F(RTFGoldenTest, CurrentLineInline)
{
    PrintOptions options;
    options.allLines = 0;
    options.twoColumns = 0;
    options.indentMainLine = 0;
    options.boldMainLine = 0;
    options.courierMainLine = 0;
    options.justifyInline = 1;
    // Header, footer, page numbers, the table and all automatic diagrams are off, so the golden
    // holds little more than the moves of the current line.
    options.header = options.footer = options.pageNumbers = options.gameInformation = 0;
    options.diagramAtComments = options.diagramAtBookmarks = options.endDiagramMainLine = 0;
    const std::string document = Render(options);
    // Variations are written with an opening bracket, so a count of one shows that no variation
    // reached the document.
    EXPECT_EQ(std::count(document.begin(), document.end(), '['), 1) << "only the credit line has a bracket";
    ExpectGolden("rtf_current_line_n11.rtf", document);
}

TEST_F(RTFGoldenTest, OneColumnWithTableAndAllEndDiagrams)
{
    // Two more games join the fixture's list. Moving all three into model.GameList puts the golden
    // game first, which yields the "[ 1/3 ]" checked below.
    NewGame();
    NewGame();
    for (auto& g : games) // the collection: the golden game first of three
        model.GameList.push_back(std::move(g));
    // The moved-from pointers are cleared, so the fixture no longer lists them as its own games.
    games.clear();
    PrintOptions options;
    options.twoColumns = 0;
    options.indentMainLine = 0;
    options.shortVariations = 0;
    options.endDiagramAllLines = 1;
    options.diagramAtComments = 0;
    // The colour table below reads red192 green32 blue16, so the low byte is red: 0xC0 is 192,
    // 0x20 is 32 and 0x10 is 16.
    options.variationsColour = 0x1020C0;
    RTFExportSettings settings;
    settings.headerText = "Club {night} \\ 1";
    settings.footerText = "The end";
    settings.chessFontType = 3;
    const std::string document = Render(options, settings);
    // Both braces and the backslash of the path are escaped, and the game's position and the
    // collection size follow after two spaces.
    EXPECT_TRUE(Contains(document, "\\tab /home/player/games/club\\{1\\}\\\\final.pgn  [ 1/3 ]"));
    EXPECT_TRUE(Contains(document, "\\red192\\green32\\blue16;"));
    ExpectGolden("rtf_table_n11.rtf", document);
}

// --- every board ---

class RTFExportTest : public GameTest {
protected:
    void SetUp() override
    {
        game = &NewGame();
        const OpeningSquares opening = Opening(*game);
        // The first move goes to the square left of the centre on the attacker row, and the second
        // goes one square right of the centre, one row further.
        EXPECT_TRUE(Enter(*game, opening.BlackFrom(), Sq(Centre - 1, opening.attackerRow), EntryPgn));
        black = game->Current();
        EXPECT_TRUE(Enter(*game, opening.WhiteFrom(), Sq(Centre + 1, opening.attackerRow + 1), EntryPgn));
        white = game->Current();
        // Entry is closed and the current node goes back to the root, so each test starts from the
        // same current line.
        ReaderDone(*game);
        game->SetCurrent(game->Root());
    }

    std::string Render(const std::string& fileName = "")
    {
        // The structure check runs on every rendering; its text is not needed here.
        const std::string document = RenderRTF(*game, options, settings, fileName);
        CheckedRTF(document);
        return document;
    }

    // The text of the information table, between its first row and its end.
    std::string Table(const std::string& fileName = "")
    {
        const std::string document = Render(fileName);
        // The table's first paragraph starts with these indent and tab settings, and its row
        // closes with the cell and row words. The text between them is exactly the rows.
        const std::size_t start = document.find("\\fi-1430\\li1430\\tx4320");
        const std::size_t end = document.find("\\par\\pard\\intbl\\cell\\row\\pard");
        EXPECT_NE(start, std::string::npos);
        EXPECT_NE(end, std::string::npos);
        // The search gives the marker's start, so its own length is added to begin after it.
        const std::size_t from = start + std::string("\\fi-1430\\li1430\\tx4320").size();
        return document.substr(from, end - from);
    }

    SGridFrame* game = nullptr;
    SMoveNode* black = nullptr;
    SMoveNode* white = nullptr;
    PrintOptions options;
    RTFExportSettings settings;
};

TEST_F(RTFExportTest, GameWithoutTagsHasTheTableButNoRows)
{
    // A game without tags still writes the table frame: the row definition, its padding and its
    // single cell are present, but there is no text row.
    EXPECT_EQ(Table(), "");
    const std::string document = Render();
    EXPECT_TRUE(Contains(document, "\\trowd\\trgaph108\\trleft-108"));
    EXPECT_TRUE(Contains(document, "\\trpaddl360\\trpaddr360"));
    EXPECT_TRUE(Contains(document, "\\cellx9708"));
}

TEST_F(RTFExportTest, InformationRows)
{
    struct Case {
        const char* what;
        std::function<void(SGridFrame&, PrintOptions&)> set;
        std::string fileName;
        std::string table;
    };
    // Each case resets the tags and options, applies its own changes and names the exact table
    // text. Only Black set gives a row that begins ", ", so White comes first and an empty name
    // still takes its place. Rows come out as File, Players, Event, Date, Opening, whatever order
    // the tags were edited in. Each row after the first is preceded by an extra \par.
    const Case cases[] = {
        {"players, one empty",
         [](SGridFrame& g, PrintOptions&) { g.EditTag(SSGFDetails::Black, "Ragnar"); }, "",
         "\r\n\\par {\\b Players:} \\tab , Ragnar"},
        {"players off",
         [](SGridFrame& g, PrintOptions& o) {
             g.EditTag(SSGFDetails::White, "Sigrid");
             o.playersRow = 0;
         },
         "", ""},
        {"rows in order with an empty paragraph between",
         [](SGridFrame& g, PrintOptions&) {
             g.EditTag(SSGFDetails::Opening, "O");
             g.EditTag(SSGFDetails::Date, "D");
             g.EditTag(SSGFDetails::Event, "E{}");
             g.EditTag(SSGFDetails::White, "W");
         },
         "a\\b.pgn",
         "\r\n\\par {\\b File:} \\tab a\\\\b.pgn\r\n\\par\\par {\\b Players:} \\tab W, \r\n\\par\\par {\\b Event:} "
         "\\tab E\\{\\}\r\n\\par\\par {\\b Date:} \\tab D\r\n\\par\\par {\\b Opening:} \\tab O"},
        {"each row's own switch",
         [](SGridFrame& g, PrintOptions& o) {
             g.EditTag(SSGFDetails::Opening, "O");
             g.EditTag(SSGFDetails::Date, "D");
             g.EditTag(SSGFDetails::Event, "E");
             o.dateRow = o.fileNameRow = 0;
         },
         "f.pgn", "\r\n\\par {\\b Event:} \\tab E\r\n\\par\\par {\\b Opening:} \\tab O"},
        {"description pieces",
         [](SGridFrame& g, PrintOptions&) { g.EditTag(SSGFDetails::Description, "one\r\n\r\ntwo {x}\r\n"); }, "",
         "\r\n\\par {\\b Comment:} \\tab one\\par \\tab two \\{x\\}"},
        {"description switched off",
         [](SGridFrame& g, PrintOptions& o) {
             g.EditTag(SSGFDetails::Description, "one");
             o.descriptionRow = 0;
         },
         "", ""},
    };
    for (const Case& c : cases) {
        // Tags and options are reset for each case, so no case inherits another's rows or
        // switches; settings stay as the fixture made them.
        game->SetReadTags(SSGFDetails{});
        options = PrintOptions{};
        c.set(*game, options);
        EXPECT_EQ(Table(c.fileName), c.table) << c.what;
    }
}

TEST_F(RTFExportTest, FileRowCountsTheGamesOfTheCollection)
{
    std::vector<std::unique_ptr<SGridFrame>>& list = model.GameList;
    list.push_back(std::make_unique<SGridFrame>(model));
    list.push_back(std::make_unique<SGridFrame>(model));
    // The fixture's game is inserted at index 1 of three, and the row reads "[ 2/3 ]": a one-based
    // position and the list size.
    list.insert(list.begin() + 1, std::move(games.front()));
    games.clear();
    EXPECT_EQ(Table("g.pgn"), "\r\n\\par {\\b File:} \\tab g.pgn  [ 2/3 ]");
}

TEST_F(RTFExportTest, WholeLinesOrTheCurrentLine)
{
    // Entering a move with the reader at the Black node adds an alternative to White's reply, so
    // the game gains one variation.
    ReaderAt(*game, black);
    EXPECT_TRUE(Enter(*game, Sq(Centre, Centre), Sq(Centre, Centre - 1), EntryPgn));
    ReaderDone(*game);
    const std::string all = Render();
    // The variation is coloured \cf2 in font \f2 and begins with the ellipsis of a Black move.
    EXPECT_TRUE(Contains(all, "{\\cf2\\f2 [ 1... K"));
    options.allLines = 0;
    const std::string current = Render();
    // With allLines off, the colour word never appears, and the only bracket left is the credit
    // line's.
    EXPECT_FALSE(Contains(current, "\\cf2"));
    EXPECT_EQ(std::count(current.begin(), current.end(), '['), 1) << "only the credit line has a bracket";
}

TEST_F(RTFExportTest, AssessmentsBecomeRTFCharacters)
{
    const char* expected[] = {"", " {\\uc3\\u177 +/-}", " {\\uc3\\u10866 +/=}", " =", " {\\uc3\\u10865 =/+}",
                              " {\\uc3\\u8723 -/+}"};
    for (int code = 1; code <= 5; ++code) {
        SetAssessment(model, black, AssessmentOfCode(code));
        // The assessment must follow straight after the name of the move's target square.
        EXPECT_TRUE(Contains(Render(), SquareName(ColumnOf(black->to), RowOf(black->to)) + expected[code]))
            << "assessment " << code;
    }
    // A comment's assessment is the same character; the rest of the comment stays escaped.
    game->SetComment(black, "{so} -/+ now", true);
    // Diagrams at comments are switched off, so the comment text is followed by no diagram.
    options.diagramAtComments = 0;
    const std::string document = Render();
    EXPECT_TRUE(Contains(document, "\\{so\\} {\\uc3\\u8723 -/+} now")) << document;
    CheckedRTF(document);
}

TEST_F(RTFExportTest, WriteRTFTextEscapesOnlyUserText)
{
    struct Case {
        RTFTextSource source;
        std::string in, out;
        TextEncoding encoding = TextEncoding::Utf8;
    };
    const Case cases[] = {
        {RTFTextSource::User, "a{b}c\\d", "a\\{b\\}c\\\\d"},
        {RTFTextSource::User, "x +/- = y", "x +/- = y"},
        {RTFTextSource::User, "first\r\nsecond", "first"},
        {RTFTextSource::User, "first\nsecond", "first"},
        {RTFTextSource::Layout, "\\tab 1.\\tab  d1-d4\\tab Kf6-f9", "\\tab 1.\\tab  d1-d4\\tab Kf6-f9"},
        // Assessments as their Unicode characters (not the bytes of a chess font in a text font), the typed form
        // as the fallback; in the layout and in comments, never in the other texts the user typed.
        {RTFTextSource::Layout, "d1-d4 +/- x -/+ y +/= z =/+ w =",
         "d1-d4 {\\uc3\\u177 +/-} x {\\uc3\\u8723 -/+} y {\\uc3\\u10866 +/=} z {\\uc3\\u10865 =/+} w ="},
        {RTFTextSource::Layout, "d1-d4 ! +/=\r", "d1-d4 ! {\\uc3\\u10866 +/=}"},
        {RTFTextSource::Comment, "{a} +/- =/+ b = c", "\\{a\\} {\\uc3\\u177 +/-} {\\uc3\\u10865 =/+} b = c"},
        // Past ASCII, each character as RTF Unicode with '?' for a reader without it, read in the
        // collection's encoding: never its bytes, which a reader takes in its own code page.
        {RTFTextSource::User, "caf\xe9 \x80 \x81", "caf\\uc1\\u233? \\u8364? \\u129?", TextEncoding::Windows1252},
        {RTFTextSource::User, "caf\xc3\xa9 \xe2\x82\xac", "caf\\uc1\\u233? \\u8364?"},
        {RTFTextSource::Comment, "{\xc3\xa9} +/- \xc3\xa9", "\\{\\uc1\\u233?\\} {\\uc3\\u177 +/-} \\u233?"},
        {RTFTextSource::Layout, "\xc4", "\\uc1\\u196?", TextEncoding::Windows1252},
        // Units past 32767 as negative numbers; past U+FFFF a surrogate pair.
        {RTFTextSource::User, "\xea\xb9\x80 \xf0\xa0\xae\xb7", "\\uc1\\u-20928? \\u-10174?\\u-8265?"},
        // Bytes that are no UTF-8 show as the editor shows them.
        {RTFTextSource::User, "a\351b", "a\\uc1\\u-3?b"},
    };
    for (const Case& c : cases) {
        std::string out;
        // WriteRTFText appends to out, so each case starts from an empty string.
        WriteRTFText(out, c.in, c.source, c.encoding);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// Names as typed in every script, read back from the document as a word
// processor reads it; the same Nordic names from a collection in either encoding.
TEST_F(RTFExportTest, NamesReadBackAsTyped)
{
    struct Case {
        const char* what;
        TextEncoding encoding;
        std::string black, white; // the collection's bytes
        std::string row;          // the Players row as written
        std::string shown;        // what the reader shows, UTF-8
    };
    // Both encodings of the Nordic names must give this same row, which shows that the
    // Windows-1252 bytes are converted to the same characters as their UTF-8 form.
    const std::string nordicRow = "\\uc1\\u197?sa \\u216?berg, Bj\\uc1\\u246?rn Ironside";
    const Case cases[] = {
        {"Nordic, UTF-8", TextEncoding::Utf8, "Björn Ironside", "Åsa Øberg", nordicRow, "Åsa Øberg, Björn Ironside"},
        {"Nordic, Windows-1252", TextEncoding::Windows1252, "Bj\xf6rn Ironside", "\xc5sa \330berg", nordicRow,
         "Åsa Øberg, Björn Ironside"},
        {"Cyrillic and Greek", TextEncoding::Utf8, "Олег Орлов", "Ζωή Παππά",
         "\\uc1\\u918?\\u969?\\u942? \\u928?\\u945?\\u960?\\u960?\\u940?, "
         "\\uc1\\u1054?\\u1083?\\u1077?\\u1075? \\u1054?\\u1088?\\u1083?\\u1086?\\u1074?",
         "Ζωή Παππά, Олег Орлов"},
        {"CJK, one past the BMP", TextEncoding::Utf8, "𠮷田 김", "李白",
         "\\uc1\\u26446?\\u30333?, \\uc1\\u-10174?\\u-8265?\\u30000? \\u-20928?", "李白, 𠮷田 김"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->EditTag(SSGFDetails::Black, c.black);
        game->EditTag(SSGFDetails::White, c.white);
        settings.gameText = c.encoding;
        // The Players row puts the White name first and the Black name second.
        EXPECT_EQ(Table(), "\r\n\\par {\\b Players:} \\tab " + c.row);
        const RTFScan scan = CheckedRTF(Render());
        // The scanner turns \tab into a tab character, so the shown text is matched against the
        // label, a tab and the names.
        EXPECT_TRUE(Contains(scan.text, "Players: \t" + c.shown)) << scan.text;
    }
}

// Every text the document shows from the collection reads in its encoding; the
// title and the closing text are the settings' UTF-8 whatever the collection.
TEST_F(RTFExportTest, EveryTextReadsAsTyped)
{
    struct Case {
        const char* what;
        TextEncoding encoding;
        std::string event, opening, description, comment; // the collection's bytes
        std::vector<std::string> shown;                   // UTF-8
    };
    const Case cases[] = {
        {"UTF-8",
         TextEncoding::Utf8,
         "Кубок Ἀθηνῶν",
         "東京 opening",
         "Первая строка\r\nΔεύτερη",
         "Ход {к} 𠮷",
         {"Event: \tКубок Ἀθηνῶν", "Opening: \t東京 opening", "\tПервая строка\n\tΔεύτερη", "Ход {к} 𠮷",
          "Заголовок Åsa", "Конец 終"}},
        {"Windows-1252",
         TextEncoding::Windows1252,
         "Cup \x80 5",
         "\223Fj\xe4ll\x94",
         "\xc5r\r\n\xd8st",
         "K\xf6nig {\xe9}",
         {"Event: \tCup € 5", "Opening: \t“Fjäll”", "\tÅr\n\tØst", "König {é}", "Заголовок Åsa", "Конец 終"}},
    };
    // The header and footer are set once in UTF-8 and expected in both cases, since gameText does
    // not apply to them.
    settings.headerText = "Заголовок Åsa";
    settings.footerText = "Конец 終";
    options.diagramAtComments = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.gameText = c.encoding;
        game->EditTag(SSGFDetails::Event, c.event);
        game->EditTag(SSGFDetails::Opening, c.opening);
        game->EditTag(SSGFDetails::Description, c.description);
        game->SetComment(black, c.comment, true);
        // The file name is UTF-8 in both cases and must read the same whatever gameText is.
        const RTFScan scan = CheckedRTF(Render("Fjäll/партия.pgn"));
        for (const std::string& text : c.shown)
            EXPECT_TRUE(Contains(scan.text, text)) << text << "\nin\n" << scan.text;
        EXPECT_TRUE(Contains(scan.text, "File: \tFjäll/партия.pgn")) << "a file name reads as the system names it";
    }
}

TEST_F(RTFExportTest, EveryLineIsItsOwnParagraphAndGroupsClose)
{
    game->SetComment(black, "first {x}\r\nsecond \\y", true);
    options.diagramAtComments = 0;
    options.endDiagramMainLine = 0;
    const std::string document = Render();
    // Each line of the comment is its own group: font \f2, justified, escaped text, then \r\n\par
    // and the closing brace. The main line's bold group follows at once.
    EXPECT_TRUE(Contains(document, "{\\f2 \\qj first \\{x\\}\r\n\\par}{\\f2 \\qj second \\\\y\r\n\\par}{\\b "))
        << document;
    // The scanner undoes the escaping, so the shown text has a single backslash.
    EXPECT_TRUE(Contains(CheckedRTF(document).text, "second \\y"));

    // In one column with justifyInline set, the comment is indented 720 twips and has no \qj. In
    // two columns with it cleared, the comment gets \qj and a 360-twip indent.
    options.indentMainLine = 0;
    options.justifyInline = 1;
    options.twoColumns = 0;
    EXPECT_TRUE(Contains(Render(), "{\\f2 \\li720 first"));
    options.twoColumns = 1;
    options.justifyInline = 0;
    EXPECT_TRUE(Contains(Render(), "{\\f2 \\qj\\li360 first"));
}

TEST_F(RTFExportTest, DiagramsInTheChessFont)
{
    white->marks |= MarkPrintDiagram;
    options.endDiagramMainLine = 0;
    struct Case {
        int type;
        const char* face;
        const char* start; // the diagram's first characters after the font switch
    };
    // Type 0 writes a face whose diagram starts with digits, while types 1, 3 and 9 start with
    // punctuation. Type 9 is expected to give the same face as type 3.
    const Case cases[] = {{0, "Chess Alpha", "1222"}, {1, "Chess Marroquin", "!\"\"\""}, {3, "Chess Merida", "!\"\"\""},
                          {9, "Chess Merida", "!\"\"\""}};
    // Two columns of the 11x11 board hold 13 cells of 17 points, not of 18.
    const std::string twoColumnFont = n == 11 ? "\\f5\\fs34 " : "\\f5\\fs36 ";
    for (const Case& c : cases) {
        settings.chessFontType = c.type;
        const std::string document = Render();
        EXPECT_TRUE(Contains(document, std::string("\\fcharset2 ") + c.face + ";")) << c.type;
        EXPECT_TRUE(Contains(document, "{\\keep\\keepn\\qc" + twoColumnFont + c.start)) << c.type;
    }
    options.twoColumns = 0;
    settings.chessFontType = 0;
    // In one column the indented main line puts the diagram at \li1440 rather than centring it,
    // and \fs36 is twice the 18-point square.
    EXPECT_TRUE(Contains(Render(), "{\\keep\\keepn\\li1440\\f5\\fs36 1222"));
    options.indentMainLine = 0;
    // With no indent and 24-point squares, the diagram is centred at \fs48.
    options.squareSize = 24;
    EXPECT_TRUE(Contains(Render(), "{\\keep\\keepn\\qc\\f5\\fs48 1222"));
}

TEST_F(RTFExportTest, DiagramRowsFitTheirLine)
{
    // A row is n squares and two frame cells, each a square of the font's size:
    // one wider than its line would wrap at the blank of a light square.
    white->marks |= MarkPrintDiagram;
    options.endDiagramMainLine = 0;
    struct Layout {
        int twoColumns, indent;
        int lineTwips; // A4 less the margins; one column of two; less the indent
    };
    // 9600 twips is the full line. Two columns give 4440 twips with or without the indent. The
    // indent takes 1440 twips from one column, leaving 8160.
    const Layout layouts[] = {{1, 1, 4440}, {1, 0, 4440}, {0, 0, 9600}, {0, 1, 8160}};
    for (const Layout& layout : layouts) {
        options.twoColumns = layout.twoColumns;
        options.indentMainLine = layout.indent;
        for (int size : {10, 17, 18, 30, 40, 60}) {
            SCOPED_TRACE(testing::Message() << "columns " << layout.twoColumns + 1 << " indent " << layout.indent
                                            << " size " << size);
            options.squareSize = size;
            const std::string document = Render();
            // The first \f5\fs after the first \keep group is the diagram's font size; the 6 skips
            // the six characters of "\f5\fs".
            const std::size_t at = document.find("\\f5\\fs", document.find("{\\keep"));
            ASSERT_NE(at, std::string::npos);
            const int halfPoints = std::stoi(document.substr(at + 6));
            // A row is n + 2 cells of fs half-points, and a half-point is 10 twips. For n = 11 and
            // fs 36 this gives 13 × 36 × 10 = 4680.
            const auto rowTwips = [](int fs) { return (n + 2) * fs * 10; };
            EXPECT_LE(rowTwips(halfPoints), layout.lineTwips);
            // A requested size that fits must be kept as it is. Otherwise the result must be the
            // largest that fits: for n = 11 in a 4440-twip column, 34 fits (4420 twips) and 35
            // does not (4550 twips).
            if (rowTwips(2 * size) <= layout.lineTwips)
                EXPECT_EQ(halfPoints, 2 * size) << "the chosen size where it fits";
            else
                EXPECT_GT(rowTwips(halfPoints + 1), layout.lineTwips) << "the largest size that fits";
        }
    }
}

TEST_F(RTFExportTest, HeaderFooterAndPageNumbers)
{
    settings.headerText = "Head {1}";
    settings.footerText = "Foot\\2";
    std::string document = Render();
    // The header is a bold \f3 \fs36 group in colour 0 with escaped text. Three \par follow it
    // before the body resets to \fs20 \f2, and the footer comes after four \par.
    EXPECT_TRUE(Contains(document, "\r\n{\\b\\f3\\fs36\\cf0 Head \\{1\\}}\r\n\\par\\par\\par\\fs20\\f2"));
    EXPECT_TRUE(Contains(document, "\r\n\\par\\par\\par\\par{\\b\\f3\\fs36\\cf0 Foot\\\\2}"));
    EXPECT_TRUE(Contains(document, "{\\footer "));

    options.header = options.footer = options.pageNumbers = 0;
    // textSize 12 must show up as \fs24, since \fs counts half-points.
    options.textSize = 12;
    document = Render();
    // With header, footer and page numbers off, the body's size and font follow straight after the
    // info group's author, which carries the board size.
    EXPECT_TRUE(Contains(document, "{\\author Ulmar" + std::to_string(n) + " v18}}\r\n\\fs24\\f2"));
    EXPECT_FALSE(Contains(document, "Head"));
    EXPECT_FALSE(Contains(document, "Foot"));
    EXPECT_FALSE(Contains(document, "{\\footer "));

    options = PrintOptions{};
    settings.headerText.clear();
    // The header text is cleared while the options are back at their defaults, and the body must
    // still begin right after the info group.
    EXPECT_TRUE(Contains(Render(), "}}\r\n\\fs20\\f2")) << "an empty header writes no title";
    // The default header text is the author text of the info group, board size included.
    EXPECT_EQ(RTFExportSettings{}.headerText, "Ulmar" + std::to_string(n) + " v18");
}

} // namespace
