// Paths between the window's text and the core's 8-bit form: the ANSI code page on Windows, the file
// system's bytes elsewhere.
#pragma once

#include <QString>

#include <string>

namespace quorvale::qt {

// The core's form of a path typed or picked in the window.
std::string CorePath(const QString& path);
// A path of the core's as the window shows it.
QString WindowPath(const std::string& path);

}  // namespace quorvale::qt
