/*
 * CorePath goes from UTF-16 straight to the code page on Windows, while WindowPath comes back by
 * way of UTF-8, the encoding QString::fromStdString expects.
 */
#include "qt/WindowPaths.h"

#include "core/text/CodePage.h"

#include <QByteArray>
#include <QFile>

namespace quorvale::qt {

std::string CorePath(const QString& path)
{
#ifdef _WIN32
    return ActiveCodePage().ToAnsi(path.toStdU16String());
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString WindowPath(const std::string& path)
{
#ifdef _WIN32
    return QString::fromStdString(ActiveCodePage().ToUtf8(path));
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

}  // namespace quorvale::qt
