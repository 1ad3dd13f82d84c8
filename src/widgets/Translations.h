#pragma once

class QCoreApplication;

namespace lrf::widgets {

// Qt's own texts (standard buttons, file dialogs) in Brazilian Portuguese, the users' language.
// False when the translations are not installed on this machine.
bool installPortugueseTranslations(QCoreApplication& application);

}  // namespace lrf::widgets
