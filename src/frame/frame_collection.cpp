// The collection commands: new collection and new games, deleting games, moving
// between games, the loaded file in the viewer, the recent files, and what the
// collection browser calls.

#include "settings/editor_services.h"
#include "dialogs/choice_dialog.h"
#include "dialogs/text_import_dialog.h"
#include "frame/collection_prompts.h"
#include "frame/command_table.h"
#include "frame/frame_win.h"
#include "platform/typed_text.h"
#include "game/grid_frame.h"
#include "notation/fen.h"

#include "platform/file_prompts.h"

#include <QAction>

#include <algorithm>

namespace {

// The step of the Up and Down Eight Games commands, clamped at either end of the collection.
constexpr std::size_t EightGames = 8;

// Entries alternate a description and its pattern, separated by '|'.
const char* const ImportFilter = "PGN Files  ( *.pgn )|*.pgn|ECH Files  ( *.ech )|*.ech|WTF TXT Files  ( *.txt )|*.txt|"
                                 "All Files  ( *.* )|*.*||";
const char* const ImportTitle = "Import file(s) into Collection";

// The window's answers: its own dialogs.
class WindowCollectionPrompts : public CollectionPrompts {
public:
    // The export name comes from the callback given here, so CollPrompts decides which dialog
    // supplies it.
    WindowCollectionPrompts(FrameWin& window, EditorServices& app, std::function<QString()> askExportName)
        : window_(window), app_(app), askExportName_(std::move(askExportName))
    {
    }
    int RunTextImport(SDlgComment& dialog) override { return dialog.DoModal(app_.settings.doModalFontSize); }

    // Only the first chosen name sets the remembered prompt folder. Each name is passed through
    // ChosenFile against the loaded file's name. A cancel gives an empty list, which the callers
    // take as nothing to do.
    std::vector<std::string> AskImportFiles() override
    {
        const QStringList chosen = PromptFileNames(&window_, app_.settings.classicFileOpen != 0, ImportFilter,
                                                   window_.PromptFolder(), ImportTitle, QString());
        if (!chosen.isEmpty())
            window_.NoteChosenFile(chosen.constFirst());
        std::vector<std::string> names;
        for (const QString& name : chosen)
            names.push_back(window_.ChosenFile(name));
        return names;
    }

    std::string AskExportFile() override { return window_.ChosenFile(askExportName_()); }

private:
    FrameWin& window_;
    EditorServices& app_;
    std::function<QString()> askExportName_;
};

} // namespace

void FrameWin::SetCollectionPrompts(std::unique_ptr<CollectionPrompts> prompts)
{
    collectionPrompts_ = std::move(prompts);
}

// The window's own prompts are made on first use, so any set earlier through SetCollectionPrompts
// are kept. Their export name comes from FileDialog in save mode, titled Export.
CollectionPrompts& FrameWin::CollPrompts()
{
    if (!collectionPrompts_)
        collectionPrompts_ =
            std::make_unique<WindowCollectionPrompts>(*this, app_, [this] { return FileDialog(false, "Export"); });
    return *collectionPrompts_;
}

// Returns true with bytes filled when the codec can encode all the typed text. Otherwise it warns,
// naming the refused characters, and returns false.
bool FrameWin::TypedToGameText(const QString& typed, std::string& bytes)
{
    QString refused;
    if (TypedTextToBytes(textCodec_, typed, bytes, refused))
        return true;
    // The collection's older encoding lacks a character: name it rather than lose it.
    app_.reporter.Report("OnOK()", RefusedCharacterText(textCodec_, refused).toStdString(), MsgButtons::Ok,
                         MsgIcon::Warning);
    return false;
}

std::unique_ptr<SDlgComment> FrameWin::TextImportDialog(int mode)
{
    // FEN mode takes the FEN pair of comment-placement settings and every other mode takes the PGN
    // pair, so PGN, WTF and ECH pastes share one pair.
    const bool fen = mode == TextImportFEN;
    TextImportContext context{collection_, app_.reporter,
                              [this](const QString& typed, std::string& bytes) { return TypedToGameText(typed, bytes); },
                              fen ? section_.commentPlacementFEN : section_.commentPlacementPGN,
                              fen ? section_.commentPlacementFENStored : section_.commentPlacementPGNStored};
    return std::make_unique<SDlgComment>(mode, std::move(context), this);
}

void FrameWin::CmCollAddFEN()
{
    const auto dialog = TextImportDialog(TextImportFEN);
    // A cancel or empty text adds no game.
    if (CollPrompts().RunTextImport(*dialog) != QDialog::Accepted || dialog->text.empty())
        return;
    // A current game must exist here: it is dereferenced as the source of the new game's rules.
    const SGridFrame& from = *CurrentGame();
    SGridFrame* const added = AddGameBeforeCurrent();
    if (!added)
        return;
    SGridFrame& game = *added;
    game.CopyRulesFrom(from);
    const FENResult read = ReadFEN(game, dialog->text);
    // A read that is not good is reported with the pasted text quoted, followed by the reader's
    // message, and the game is still kept.
    if (!read.good)
        app_.reporter.Report("FrameWin::CmCollAddFEN()", "'" + dialog->text + "'\r\n\r\n" + read.message);
    // A text too broken to read leaves the start position: no composition, and Black to move.
    if (!read.fatal)
        SetSideAfter(game.Root(), read.side);
    // GetGameNumber counts from 1, so game number 4 is index 3.
    SelectGame(std::size_t(collection_.GetGameNumber(&game) - 1), true);
}

void FrameWin::CmCollAddPGN(int mode)
{
    const auto dialog = TextImportDialog(mode);
    if (CollPrompts().RunTextImport(*dialog) != QDialog::Accepted || dialog->games.empty())
        return;
    // Counted before the games are moved into the collection on the next line, after which
    // dialog->games can no longer be relied on.
    const std::size_t count = dialog->games.size();
    // The pasted games stand after the current game in the order of the text.
    const std::optional<long> first = collection_.InsertGames(long(collection_.CurrentIndex()), std::move(dialog->games));
    // InsertGames gives the index of the first inserted game, or nothing. The report below appears
    // either way.
    if (first)
        SelectGame(std::size_t(*first), true);
    // Exactly one game takes the singular text; three give "3 games were loaded."
    app_.reporter.Report("FrameWin::CmCollAddPGN()",
                         count == 1 ? std::string("Data imported.\r\n\r\n1 game was loaded.")
                                    : "Data imported.\r\n\r\n" + std::to_string(count) + " games were loaded.",
                         MsgButtons::Ok, MsgIcon::Information);
}

// Inserts an empty game at the current index. Returns null when the collection gives no place.
SGridFrame* FrameWin::AddGameBeforeCurrent()
{
    const std::optional<std::size_t> place = collection_.InsertNewGame(collection_.CurrentIndex());
    return place ? collection_.Game(*place) : nullptr;
}

void FrameWin::OnGoToGame(std::size_t index) { SelectGame(index, true); }

// Nothing is redrawn when the collection reports no deletion.
void FrameWin::OnDeleteMarkedGames()
{
    const std::optional<GameCollection::MarkedDeletion> deleted = collection_.DeleteMarkedGames();
    if (!deleted)
        return;
    ClearSelection();
    // The scroll place is kept only when the current game survived the deletion.
    SelectGame(collection_.CurrentIndex(), !deleted->currentRemoved);
}

void FrameWin::MoveGame(const SGridFrame* game, long k)
{
    collection_.MoveGame(game, k);
    SetCaption();
}

int FrameWin::GetGameNumber(const SGridFrame* game) const
{
    const int number = collection_.GetGameNumber(game);
    // A zero number is replaced by the game count, so in a collection of 12 games the result is
    // 12.
    return number ? number : int(collection_.GameCount());
}

// An empty name ends the command. Reopening the file that is already loaded asks first, and any
// answer but Yes keeps the collection as it is. Both paths read the file through ReLoad with the
// entry's name.
void FrameWin::From_MRU(std::size_t entry)
{
    const std::string name = app_.settings.recentFiles.At(entry);
    if (name.empty())
        return;
    if (name == collection_.LoadedFileName() &&
        app_.reporter.Report("From_MRU()",
                             "The file '" + name + "' is currently loaded\n\nDo you wish to reload from disk?",
                             MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    OpenCollection(name, [&] { return collection_.ReLoad(name); });
}

void FrameWin::CmImport()
{
    const std::vector<std::string> names = CollPrompts().AskImportFiles();
    if (names.empty())
        return;
    if (const std::optional<long> first = collection_.CollImportFileList(long(collection_.CurrentIndex()), names))
        SelectGame(std::size_t(*first), true);
}

// A negative position does nothing. The caption and board are redrawn only when the import gave a
// first game.
void FrameWin::OnImportAt(long position)
{
    if (position < 0)
        return;
    // The browser tells the imported games by their missing mark.
    for (std::size_t i = 0; i < collection_.GameCount(); ++i)
        collection_.Game(i)->SetMarked(true);
    const std::vector<std::string> names = CollPrompts().AskImportFiles();
    if (names.empty() || !collection_.CollImportFileList(position, names))
        return;
    SetCaption();
    DrawBoardText();
    BlitBoard();
}

void FrameWin::CmExport()
{
    // An empty name from the prompt means the user cancelled, so nothing is written.
    const std::string name = CollPrompts().AskExportFile();
    if (!name.empty())
        collection_.ExportCurrentGame(name);
}

void FrameWin::OnExportSelected()
{
    const std::string name = CollPrompts().AskExportFile();
    if (!name.empty())
        collection_.SaveAs(name, true);
}

void FrameWin::RegisterCollectionHandlers()
{
    // c refers to the member collection_, so the lambdas below that capture it stay valid as long
    // as this window lives.
    GameCollection& c = collection_;
    handlers_[Cmd::NewCollection] = [this, &c] {
        // The question warns of loss only when the collection has unsaved changes. Only Yes
        // empties it.
        const char* question = c.IsModified()
                                   ? "Unsaved changes will be lost.\r\nDo you wish to create an empty collection?"
                                   : "Create an empty collection?";
        if (app_.reporter.Report("CmCollEmpty()", question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
        c.StartEmptyCollection();
        AfterCollectionChanged();
    };
    handlers_[Cmd::AddGame] = [this] {
        // The new game takes its rules from the game that was current before the insert.
        const SGridFrame& from = *CurrentGame();
        SGridFrame* const game = AddGameBeforeCurrent();
        if (!game)
            return;
        game->CopyRulesFrom(from);
        SelectGame(collection_.GetGameNumber(game) - 1, true);
    };
    // The handler exists only when the command is offered. CommandEnabled shows a command without
    // a handler as disabled.
    if (CommandOffered(Cmd::AddGameNewVariant)) {
        handlers_[Cmd::AddGameNewVariant] = [this] {
            const std::optional<Variant> variant = AskVariantChoice();
            if (!variant)
                return;
            SGridFrame* const game = AddGameBeforeCurrent();
            if (!game)
                return;
            game->SetVariant(*variant);
            SelectGame(collection_.GetGameNumber(game) - 1, true);
        };
    }
    handlers_[Cmd::DeleteGame] = [this, &c] {
        // The last game cannot be deleted: with fewer than two games the handler returns before
        // asking, and its updater disables the command.
        if (c.GameCount() < 2 ||
            app_.reporter.Report("CmCollDelete()",
                                 "Warning.\nAbout to remove the current game from the collection.\n\nDo you wish to "
                                 "continue?",
                                 MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes)
            return;
        ClearSelection();
        if (c.DeleteGame(c.CurrentIndex()))
            SelectGame(c.CurrentIndex(), false);
    };
    updaters_[Cmd::DeleteGame] = [&c](QAction& a) { a.setEnabled(c.GameCount() > 1); };

    // Each move between games keeps the scroll place of the game it leaves.
    auto goTo = [this, &c](std::size_t index) {
        // Refuses an index past the end and the current index, so each command below may pass such
        // values freely.
        if (index < c.GameCount() && index != c.CurrentIndex())
            SelectGame(index, true);
    };
    handlers_[Cmd::FirstGame] = [goTo] { goTo(0); };
    // In an empty collection GameCount() - 1 wraps to the largest size_t, which goTo's range check
    // refuses.
    handlers_[Cmd::LastGame] = [goTo, &c] { goTo(c.GameCount() - 1); };
    handlers_[Cmd::PreviousGame] = [goTo, &c] {
        if (c.CurrentIndex() > 0)
            goTo(c.CurrentIndex() - 1);
    };
    // From the last game the index equals GameCount(), and goTo refuses it.
    handlers_[Cmd::NextGame] = [goTo, &c] { goTo(c.CurrentIndex() + 1); };
    // std::min keeps the subtraction from going below zero: from index 5 it goes to 0, and from 20
    // it goes to 12.
    handlers_[Cmd::UpEightGames] = [goTo, &c] { goTo(c.CurrentIndex() - std::min(c.CurrentIndex(), EightGames)); };
    handlers_[Cmd::DownEightGames] = [goTo, &c] {
        // Clamped to the last game: from index 3 in a collection of 6 games it goes to 5.
        goTo(std::min(c.CurrentIndex() + EightGames, c.GameCount() - 1));
    };
    auto notFirst = [&c](QAction& a) { a.setEnabled(c.CurrentIndex() > 0); };
    // Written as CurrentIndex() + 1 < GameCount(), so an empty collection gives false with no
    // unsigned wrap.
    auto notLast = [&c](QAction& a) { a.setEnabled(c.CurrentIndex() + 1 < c.GameCount()); };
    for (int command : {Cmd::FirstGame, Cmd::PreviousGame, Cmd::UpEightGames})
        updaters_[command] = notFirst;
    for (int command : {Cmd::LastGame, Cmd::NextGame, Cmd::DownEightGames})
        updaters_[command] = notLast;

    handlers_[Cmd::ViewGameFile] = [this, &c] {
        app_.launcher.ViewFile(ViewerKind::GameFile, app_.settings.fileViewer, c.LoadedFileName());
    };
    // Enabled only while a file name is loaded, so the viewer is never handed an empty name.
    updaters_[Cmd::ViewGameFile] = [&c](QAction& a) { a.setEnabled(!c.LoadedFileName().empty()); };

    handlers_[Cmd::Import] = [this] { CmImport(); };
    handlers_[Cmd::Export] = [this] { CmExport(); };
    handlers_[Cmd::PasteFEN] = [this] { CmCollAddFEN(); };
    handlers_[Cmd::PastePGN] = [this] { CmCollAddPGN(TextImportPGN); };
    handlers_[Cmd::PasteWTF] = [this] { CmCollAddPGN(TextImportWTF); };
    handlers_[Cmd::PasteECH] = [this] { CmCollAddPGN(TextImportECH); };

    // Each recent-file command carries its offset from RecentFirst as the entry index, so
    // RecentFirst opens entry 0.
    for (int command = Cmd::RecentFirst; command <= Cmd::RecentLast; ++command)
        handlers_[command] = [this, command] { From_MRU(std::size_t(command - Cmd::RecentFirst)); };
}
