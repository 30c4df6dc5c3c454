// The test e-mail of the "Send Test Email" command and of the settings dialog.
#pragma once

#include <QString>

namespace skedo {

inline const QString kTestEmailSubject = QStringLiteral("Test Email for Skedo");

// Asks for one address and sends the test message to the configured server (row 0 field 7);
// tells the user when no server is configured, and that the message went out after every try,
// once the try's outcome is known (the call returns before).
void sendTestEmail();

} // namespace skedo
