#pragma once

#include <QTranslator>

namespace kerbo::ui {

// The German names of the modifier keys ("Strg+O"), for systems where Qt's
// own German translation is missing. Installed before that translation, so
// the translation wins where it exists.
class ShortcutNames final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace kerbo::ui
