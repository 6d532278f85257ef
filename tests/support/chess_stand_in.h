#pragma once

#include <QFontDatabase>
#include <QString>

#include <cstdlib>
#include <filesystem>

// A font named "Chess Alpha" (tests/data/chess_stand_in.ttf: discs on the light
// squares, squares on the dark ones), known to the process while this lives, as
// if that chess face were installed.
class ChessAlphaStandIn {
public:
    ChessAlphaStandIn()
    {
        const char* data = std::getenv("ULMAR_TEST_DATA");
        const std::filesystem::path file = std::filesystem::path(data ? data : "tests/data") / "chess_stand_in.ttf";
        id_ = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    }
    ~ChessAlphaStandIn()
    {
        if (id_ >= 0)
            QFontDatabase::removeApplicationFont(id_);
    }
    ChessAlphaStandIn(const ChessAlphaStandIn&) = delete;
    ChessAlphaStandIn& operator=(const ChessAlphaStandIn&) = delete;

    bool Loaded() const { return id_ >= 0; }

private:
    int id_ = -1;
};
