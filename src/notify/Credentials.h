// The e-mail credentials file email.dat: one scrambled line, user ID + "-!-" + password.
#pragma once

#include <QString>
#include <optional>

namespace skedo {

struct EmailCredentials {
    QString userId;
    QString password;
};

QString credentialsFilePath(); // data folder + "/email.dat"
bool credentialsFileExists();

// The unscrambled line split at its first "-!-", untrimmed; std::nullopt when the file cannot be
// read, its line is empty, or the line holds no "-!-".
std::optional<EmailCredentials> readCredentials();

// Replaces email.dat with the scrambled line ended by CR LF, readable by its owner only.
bool writeCredentials(const QString& userId, const QString& password);

// Deletes email.dat; true when it is gone afterwards.
bool removeCredentials();

} // namespace skedo
