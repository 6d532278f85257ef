#pragma once

#include "game/tag_record.h"
#include "platform/typed_text.h"

#include <QDialog>

#include <array>
#include <string>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Reporter;

// The sixteen tags of one game for editing. Text goes back through the
// collection's encoding; a field left as it was keeps its bytes.
class SDlgGameDetails : public QDialog {
    Q_OBJECT
public:
    SDlgGameDetails(const SSGFDetails& tags, const GameTextCodec& codec, Reporter& reporter, QWidget* parent,
                    const std::string& furtherTags = {});

    // The tags as accepted (the ones given until then).
    const SSGFDetails& Tags() const { return tags_; }
    // The edit of a tag (the description's is Description()).
    QLineEdit* Field(int tag) const { return lines_[std::size_t(tag)]; }
    QPlainTextEdit* Description() const { return description_; }
    bool FurtherTagsShown() const;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SSGFDetails tags_;
    const GameTextCodec& codec_;
    Reporter& reporter_;
    std::array<TypedField, SSGFDetails::TagCount> fields_;
    std::array<QLineEdit*, SSGFDetails::TagCount> lines_{};
    QPlainTextEdit* description_ = nullptr;
    QPlainTextEdit* furtherTags_ = nullptr;
    QLabel* furtherLabel_ = nullptr;
};
