/*
 * Translates the QShortcut modifier names Ctrl, Shift and Alt into German. Any other request gets
 * an empty string, which Qt treats as untranslated.
 */
#include "ui/ShortcutNames.h"

#include <cstring>

namespace kerbo::ui {

QString ShortcutNames::translate(const char* context, const char* sourceText, const char*, int) const
{
    // A null context or source text also gives an empty result, before strcmp would read it.
    if (context == nullptr || sourceText == nullptr || std::strcmp(context, "QShortcut") != 0)
        return {};
    struct Name {
        const char* english;
        const char* german;
    };
    static constexpr Name names[] = {{"Ctrl", "Strg"}, {"Shift", "Umschalt"}, {"Alt", "Alt"}};
    for (const Name& name : names) {
        if (std::strcmp(sourceText, name.english) == 0)
            return QString::fromUtf8(name.german);
    }
    return {};
}

} // namespace kerbo::ui
