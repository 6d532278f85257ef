#include "settings/editor_services.h"
#include "dialogs/dialog_infrastructure.h"
#include "frame/client_view.h"
#include "frame/command_icons.h"
#include "frame/command_table.h"
#include "frame/frame_texts.h"
#include "frame/frame_win.h"
#include "foundation/file_helpers.h"
#include "foundation/memory_pool.h"
#include "game/game_model.h"
#include "game/grid_frame.h"
#include "platform/file_names.h"
#include "platform/file_prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

namespace {

const char* const GameFileFilter = "PGN Files  ( *.pgn )|*.pgn|ECH Files  ( *.ech )|*.ech|All Files  ( *.* )|*.*||";

// The commands that read or count many games (and the turns of a game's every
// line): memory running short stops them with one box (FrameWin::OverManyGames).
bool ReadsManyGames(int command)
{
    if (command >= Cmd::RecentFirst && command <= Cmd::RecentLast)
        return true; // a recent file opened
    switch (command) {
    case Cmd::Load:
    case Cmd::ReLoad:
    case Cmd::Save:
    case Cmd::SaveAs:
    case Cmd::Import:
    case Cmd::Export:
    case Cmd::RotateAll:
    case Cmd::Flip:
    case Cmd::Rotate:
    case Cmd::CollectionDetails:
    case Cmd::OpeningStatistics:
    case Cmd::PlayerStatistics: return true;
    default: return false;
    }
}

// What a window or prompt a command over many games opens may take, besides
// the rows of its lists: its widgets, fonts and the file system's listing, which
// the file prompt makes on a thread of its own (its stack alone takes 8 MB).
constexpr std::size_t WindowRoom = std::size_t(64) << 20;

// A menu text "label\tkey" as the action's text and the key text Qt shows.
QString LabelOf(const char* text) { return QString::fromLatin1(text); }

} // namespace

QAction* FrameWin::Action(int command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void FrameWin::CreateMenus()
{
    RegisterHandlers();
    // One action per command, shared by the menus, the bars and the keys.
    auto actionFor = [this](int command, const QString& text) {
        QAction*& action = actions_[command];
        if (!action) {
            action = new QAction(text, this);
            action->setShortcutContext(Qt::WindowShortcut);
            const std::string tip = ToolTip(command);
            if (!tip.empty())
                action->setToolTip(QString::fromStdString(tip));
            connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
            addAction(action);
        }
        return action;
    };

    std::vector<QMenu*> stack;
    for (const MenuEntry& entry : MenuBar()) {
        stack.resize(std::size_t(entry.depth));
        QMenu* parent = stack.empty() ? nullptr : stack.back();
        if (entry.command == -1) {
            QMenu* menu = parent ? parent->addMenu(LabelOf(entry.text)) : menuBar()->addMenu(LabelOf(entry.text));
            connect(menu, &QMenu::aboutToShow, this, &FrameWin::UpdateCommandStates);
            stack.push_back(menu);
        } else if (entry.command == 0) {
            parent->addSeparator();
        } else if (entry.command == Cmd::RecentFirst) {
            // The recent files stand in the menu where the placeholder stands,
            // made anew each time the menu opens.
            QMenu* fileMenu = parent;
            recentPlaceholder_ = fileMenu->addAction(LabelOf(entry.text));
            recentPlaceholder_->setEnabled(false);
            connect(fileMenu, &QMenu::aboutToShow, this, [this, fileMenu] { FillRecentFiles(*fileMenu); });
        } else {
            parent->addAction(actionFor(entry.command, LabelOf(entry.text)));
        }
    }
    std::vector<Accelerator> bindings = WindowKeys();
    bindings.insert(bindings.end(), Accelerators().begin(), Accelerators().end());
    for (const Accelerator& key : bindings) {
        QAction* action = Action(key.command);
        if (!action)
            action = actionFor(key.command, QString());
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(QString::fromLatin1(key.key)));
        action->setShortcuts(keys);
    }
    UpdateCommandStates();
}

void FrameWin::FillRecentFiles(QMenu& fileMenu)
{
    for (QAction* item : recentItems_)
        delete item;
    recentItems_.clear();
    const auto& files = app_.settings.recentFiles.Entries();
    recentPlaceholder_->setVisible(files.empty());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = files[i];
        auto* item = new QAction(
            QString("&%1 %2").arg(i + 1).arg(FileNameText(AbbreviatedPath(name, RecentFileDisplayLength))),
            &fileMenu);
        item->setToolTip(FileNameText(name));
        const int command = Cmd::RecentFirst + int(i);
        connect(item, &QAction::triggered, this, [this, command] { RunCommand(command); });
        fileMenu.insertAction(recentPlaceholder_, item);
        recentItems_.push_back(item);
    }
}

void FrameWin::CreateBars()
{
    auto makeBar = [this](const QString& name, const std::vector<int>& buttons) {
        QToolBar* bar = addToolBar(name);
        bar->setObjectName(name);
        bar->setIconSize(QSize(24, 24));
        for (int command : buttons) {
            if (command == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* action = Action(command);
            if (!action)
                continue;
            action->setIcon(CommandIcon(command));
            bar->addAction(action);
        }
        return bar;
    };
    toolBar_ = makeBar("Tool bar", ToolBarButtons());
    addToolBarBreak();
    navigationBar_ = makeBar("Navigation bar", NavigationBarButtons());
}

void FrameWin::RegisterHandlers()
{
    auto game = [this] { return CurrentGame(); };
    handlers_[Cmd::Load] = [this] { Load(); };
    handlers_[Cmd::ReLoad] = [this] { CmReLoad(); };
    handlers_[Cmd::Save] = [this] { CmSave(); };
    handlers_[Cmd::SaveAs] = [this] { CmSaveAs(); };
    handlers_[Cmd::Exit] = [this] { close(); };
    handlers_[Cmd::CopyImage] = [this] { ExportBoardImage(false); };
    handlers_[Cmd::SaveGIF] = [this] { ExportBoardImage(true); };
    RegisterViewHandlers();
    RegisterCopyHandlers();
    RegisterAnnotationHandlers();
    RegisterComposeHandlers();
    RegisterPreferencesHandlers();
    RegisterPreviewHandlers();
    RegisterBookmarkHandlers();
    RegisterCollectionHandlers();
    RegisterHelpHandlers();
    RegisterBrowserHandlers();
    handlers_[Cmd::PreviousPosition] = [this, game] {
        if (game() && game()->Current()->Prev())
            SelectMove(game()->Current()->Prev(), false);
    };
    handlers_[Cmd::NextPosition] = [this, game] {
        if (game() && game()->Current()->Next())
            SelectMove(game()->Current()->Next(), false);
    };
    handlers_[Cmd::StartPosition] = [this, game] {
        if (game())
            SelectMove(game()->Root(), false);
    };
    handlers_[Cmd::EndPosition] = [this, game] {
        if (game())
            SelectMove(game()->InsertionPoint(), false);
    };

    updaters_[Cmd::ReLoad] = [this](QAction& a) { a.setEnabled(!collection_.LoadedFileName().empty()); };
    updaters_[Cmd::CopyImage] = [game](QAction& a) { a.setEnabled(game() != nullptr); };
    updaters_[Cmd::SaveGIF] = updaters_[Cmd::CopyImage];
    updaters_[Cmd::Save] = [this](QAction& a) { a.setEnabled(collection_.IsModified()); };
    updaters_[Cmd::PreviousPosition] = [game](QAction& a) { a.setEnabled(game() && game()->Current()->Prev()); };
    updaters_[Cmd::StartPosition] = updaters_[Cmd::PreviousPosition];
    updaters_[Cmd::NextPosition] = [game](QAction& a) { a.setEnabled(game() && game()->Current()->Next()); };
    updaters_[Cmd::EndPosition] = updaters_[Cmd::NextPosition];
    RegisterNavigationHandlers();
}

bool FrameWin::CommandEnabled(int command)
{
    if (!handlers_.count(command))
        return false; // a command without a handler shows disabled
    QAction* action = Action(command);
    const auto updater = updaters_.find(command);
    if (action && updater != updaters_.end()) {
        updater->second(*action);
        // Many styles draw a menu item's picture in place of its check box: a switch shows its box.
        action->setIconVisibleInMenu(!action->isCheckable());
        return action->isEnabled();
    }
    return true;
}

void FrameWin::UpdateCommandStates()
{
    for (auto& [command, action] : actions_)
        action->setEnabled(CommandEnabled(command));
}

void FrameWin::RunCommand(int command)
{
    const auto handler = handlers_.find(command);
    if (handler == handlers_.end())
        return;
    // Typed text belongs to the node it was typed on, whatever the command does next.
    StorePendingComment();
    if (!CommandEnabled(command))
        return;
    const auto run = [&] {
        handler->second();
        ShowComment();
        RefreshChangeMarks();
        UpdateCommandStates();
        // A dialog the command ran has closed; the desktop may hand its keyboard to
        // another window of ours, now or once the close has gone through.
        TakeBackKeyboard();
        QTimer::singleShot(0, this, [this] { TakeBackKeyboard(); });
    };
    if (ReadsManyGames(command))
        OverManyGames(run);
    else
        run();
}

bool FrameWin::OverManyGames(const std::function<void()>& command)
{
    GameModel& model = app_.model;
    const ShortageWatch watch(model.memoryShortage, app_.reporter);
    // The windows and prompts such a command opens are made where a failed
    // allocation cannot stop them: it begins only with room for them.
    if (watch.Run([] { EnsureRoom(WindowRoom); }) && watch.Run(command))
        return true;
    model.ReleaseEmptyBlocks();
    // What the command did before it stopped stays: the window shows the current game as it is now.
    watch.Run([this] {
        if (CurrentGame())
            UpdateTreePane();
        SetCaption();
        DrawBoard();
        DrawTreePane();
        BlitAll();
        ShowComment();
        RefreshChangeMarks();
        UpdateCommandStates();
    });
    return false;
}

QString FrameWin::PromptFolder() const
{
    if (!collection_.LoadedFileName().empty())
        return FileNameText(DirectoryOf(collection_.LoadedFileName()));
    return lastPromptFolder_;
}

std::string FrameWin::ChosenFile(const QString& name) const
{
    return ChosenFileName(name, collection_.LoadedFileName());
}

void FrameWin::NoteChosenFile(const QString& file)
{
    if (!file.isEmpty())
        lastPromptFolder_ = QFileInfo(file).absolutePath();
}

QString FrameWin::FileDialog(bool open, const QString& title, const QString& initialName)
{
    QString name = initialName;
    if (!PromptFileName(this, open, GameFileFilter, PromptFolder(), title, "pgn", name,
                        open ? OpenPromptOptions : SavePromptOptions))
        return QString();
    NoteChosenFile(name);
    return name;
}

void FrameWin::Load()
{
    if (!collection_.ConfirmLoadNew())
        return;
    const QString name = FileDialog(true, "Select Game File");
    if (name.isEmpty())
        return;
    const std::string chosen = ChosenFile(name);
    OpenCollection(chosen, [&] { return collection_.Load(chosen, true); });
}

void FrameWin::CmReLoad()
{
    // A copy: the collection's own name may change in the read.
    const std::string name = collection_.LoadedFileName();
    OpenCollection(name, [this] { return collection_.CmReLoad(); });
}

bool FrameWin::CmSave()
{
    if (collection_.LoadedFileName().empty())
        return CmSaveAs();
    const bool saved = collection_.CmSave();
    if (saved)
        ForgetUnplacedText();
    if (!saved && collection_.TakeSaveUnderAnotherName())
        return CmSaveAs();
    DrawBoardText();
    BlitBoard();
    UpdateCommandStates();
    return saved;
}

bool FrameWin::CmSaveAs()
{
    // The collection's own name and type, to keep or to change.
    const QString name = FileDialog(false, "Save File", FileNameText(collection_.LoadedFileName()));
    if (name.isEmpty())
        return false;
    const bool saved = collection_.SaveAs(ChosenFile(name), false);
    if (saved)
        ForgetUnplacedText();
    AfterCollectionChanged();
    return saved;
}

void FrameWin::ForgetUnplacedText()
{
    // The file now holds each game as the collection does, with what a reader
    // could not place as the comment the save named: later saves lose nothing of it.
    for (std::size_t i = 0; i < collection_.GameCount(); ++i)
        collection_.Game(i)->ClearUnplacedText();
}
