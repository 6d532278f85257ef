#pragma once

#include "notation/pgn_token.h"
#include "notation/tag_names.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One token of a game's PGN text, as the scanner found it.
struct PgnToken {
    enum class Kind : unsigned char {
        End,        // the end of the text
        NextGame,   // a '[' that begins the next game (once the move text began, where a comment was cut short,
                    // or a tag pair of a game of tags only that follows an empty line or repeats its first tag)
        TagPair,    // "[Name "value"]": Name(), and Value() when the pair has one
        Extension,  // a '%' line at the start of a line: Text() is the line
        MoveNumber, // a token whose word is empty: "12." "3..."
        Move,       // a move token: Word() and Captures(); the word may still be no move ("12", "N")
        Result,     // "1-0" "0-1" "1/2-1/2" "*": Word()
        Comment,    // "{...}" or ";...": Text() is what stands between
        Nag,        // "$12": Text() is '$' and its digits
        Symbol,     // "!?", "+=", ...: Text()
        NoMove,     // "--": a move that was not entered
        Open,       // '('
        Close,      // ')'
        Other,      // text that is none of these, up to where a token ends
    };
    Kind kind = Kind::End;
    std::size_t start = 0; // where the token begins
    std::size_t end = 0;   // behind its last character
    // Comment: a brace comment between tokens, dropped where the current node
    // already has a continuation (one right behind a token, or a ';' comment, never is).
    bool betweenTokens = false;
    // Comment: it never closes and was cut short where the next game's tags begin (at `end`).
    bool cut = false;
    // NextGame: a tag section after an empty line ends a game of tags only, though
    // it repeats none of its tags: the two may be one game.
    bool undecided = false;
    // TagPair: where the tag section now ends (behind the pair's ']'), when the pair says.
    std::optional<std::size_t> sectionEnd{};
    // TagPair: the game gave the tag before (in capitals, the same name); where that pair begins.
    std::optional<std::size_t> repeatedAt{};
    bool hasValue = false;      // TagPair: the pair has a quoted value
    std::size_t valueQuote = 0; // TagPair: where its opening quote stands
    // TagPair: the pair is written whole, its value closed by a quote and the
    // pair by its ']'; a pair without a value has neither.
    bool closingQuote = false, closingBracket = false;
};

// What stepping over the rest of a game found.
struct PgnSkipped {
    int opens = 0, closes = 0; // brackets stepped over
    bool nextGame = false;     // the next game's '[' was reached (else the end of the text)
    bool cut = false;          // a comment that never closes was cut short there
};

// Takes a game's PGN text apart into tokens, from the game's start to the
// '[' of the next game or the end of the text. It knows only the text: what a
// token does to the game is the reader's.
class PgnScanner {
public:
    PgnScanner(std::string_view text, std::size_t position) : text_(text), gameStart_(position), pos_(position) {}

    // The next token; blanks, line ends and move-number dots between tokens are passed.
    const PgnToken& Next();
    std::size_t Position() const { return pos_; }
    // Whether a move or a result was read: from then on a '[' begins the next game.
    // Before that, a tag pair begins it when the game holds its tag already or
    // when it follows an empty line.
    bool MovesBegun() const { return movesBegun_; }

    // The token's texts, as long as it is the latest one.
    std::string_view Name() const { return {name_, nameSize_}; } // TagPair: the name in capitals, without blanks around
    std::string_view WrittenName() const { return writtenName_; } // TagPair: the name as the text holds it
    const std::string& Value() const { return value_; }          // TagPair: with \" and \\ unescaped
    std::string_view Word() const { return word_; }              // Move, Result
    const std::string& Captures() const { return captures_; }    // Move: the capture text behind its ':'
    std::string_view Text() const { return tokenText_; }         // Extension, Comment, Nag, Symbol

    // Steps over the rest of the game without making tokens, to the next game's
    // '[' or the end of the text: only its brackets are counted.
    PgnSkipped SkipRestOfGame();

private:
    static constexpr std::size_t MaxTagName = 15;

    bool AtLineStart(std::size_t at) const;
    // Whether the tag pair at `at` begins the next game of a game of tags only.
    bool TagPairBeginsNextGame(std::size_t at);
    void ScanExtension();
    void ScanTagPair();
    void ScanTagValue(std::size_t quote);
    void ScanMoveToken();
    void ScanComment();
    void ScanLineComment();
    // A NAG, a symbol or other text: up to where a token ends.
    void ScanWordlike(PgnToken::Kind kind);

    std::string_view text_;
    std::size_t gameStart_;
    std::size_t pos_;
    PgnToken token_;
    bool movesBegun_ = false;
    bool cutShort_ = false; // a comment was cut short: the '[' at pos_ begins the next game
    TagNameSet tagNames_;      // the names of the tags read
    std::string firstTagName_; // the game's first tag's, in capitals
    std::string capitals_;     // the latest tag's name in capitals
    // Where the latest word-like token ended: a '{' right there follows it without a blank.
    std::size_t gluedAt_ = std::string_view::npos;

    char name_[MaxTagName] = {};
    std::size_t nameSize_ = 0;
    std::string_view writtenName_;
    std::string value_;
    PgnTokenWord word_;
    std::string captures_;
    std::string symbol_; // the text of a NAG or a symbol, at most MaxPgnToken characters
    std::string_view tokenText_;
};

// Where the first game of a PGN text begins (the '[' of its first tag section)
// when text that holds no game stands before it from `from` on: a note, a '%'
// line, a comment. None when the text begins with a game, or holds a tag or a
// move before its first tag section, or holds no tag section at all.
std::optional<std::size_t> PgnTextBeforeFirstGame(std::string_view text, std::size_t from);

// A comment's text as it is stored: without its leading blanks and '{'
// characters, and without any '{' inside it.
void AppendPgnCommentText(std::string_view raw, std::string& out);
