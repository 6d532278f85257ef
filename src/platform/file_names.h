#pragma once

// File names between Qt and the file system. The system's names are bytes and
// stay bytes wherever a name is kept; Qt holds a name as Unicode and turns bytes
// that are not UTF-8 into U+FFFD, so its text only shows a name and never finds
// the file again.

#include <QString>

#include <string>

// A name as the user sees it.
QString FileNameText(const std::string& name);
// A name the user gave as Unicode, as the file system's bytes.
std::string FileNameBytes(const QString& name);

// The name a file dialog chose, as bytes: a choice that reads as the name the
// dialog was shown is that file, whatever bytes Qt could not hold.
std::string ChosenFileName(const QString& chosen, const std::string& shown);
