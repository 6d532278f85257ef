#pragma once

#include "platform/typed_text.h"

#include <QDialog>

#include <string>

class QLineEdit;
class Reporter;

// Asks for a new name for one player; the name goes back in the collection's encoding.
class SDlgEditPlayerName : public QDialog {
    Q_OBJECT
public:
    SDlgEditPlayerName(const std::string& name, const GameTextCodec& codec, Reporter& reporter, QWidget* parent);

    // The new name as accepted; until then the old one.
    const std::string& NewName() const { return newName_; }
    QLineEdit* OldNameEdit() const { return oldEdit_; }
    QLineEdit* NewNameEdit() const { return newEdit_; }

    void accept() override;

private:
    std::string newName_;
    TypedField field_;
    const GameTextCodec& codec_;
    Reporter& reporter_;
    QLineEdit* oldEdit_;
    QLineEdit* newEdit_;
};
