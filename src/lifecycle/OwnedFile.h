// Files Skedo writes into the user's desktop configuration (the autostart entry, the service
// unit): replaced or deleted only while they hold what Skedo wrote last, or once the user agreed.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace skedo {

// Asked before a file that Skedo did not write (or that was edited since) is replaced or
// deleted; true lets it go. Without a question such a file is kept.
using AskToReplace = std::function<bool(const QString& path)>;

enum class OwnedFileResult { Done, Kept, Failed };

// Writes content to path (creating its folder), as a whole or not at all.
OwnedFileResult writeOwnedFile(const QString& path, const QByteArray& content, const AskToReplace& ask = {});

// Deletes path; a missing file counts as done.
OwnedFileResult removeOwnedFile(const QString& path, const AskToReplace& ask = {});

} // namespace skedo
