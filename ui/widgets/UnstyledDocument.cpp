#include "ui/widgets/UnstyledDocument.h"

#include <Qsci/qsciscintillabase.h>

#include <cstdint>

namespace kerbo::ui {

void UseUnstyledDocument(QsciScintillaBase& editor)
{
    using Sci = QsciScintillaBase;
    // Through Scintilla's direct function: SendScintilla would cut the new
    // document's address to a long, which is 32 bits wide on Windows.
    using Direct = std::intptr_t (*)(void*, unsigned int, std::uintptr_t, std::intptr_t);
    const auto direct = reinterpret_cast<Direct>(editor.SendScintillaPtrResult(Sci::SCI_GETDIRECTFUNCTION));
    void* const scintilla = editor.SendScintillaPtrResult(Sci::SCI_GETDIRECTPOINTER);
    void* const document = reinterpret_cast<void*>(
        direct(scintilla, Sci::SCI_CREATEDOCUMENT, 0, Sci::SC_DOCUMENTOPTION_STYLES_NONE));
    editor.SendScintilla(Sci::SCI_SETDOCPOINTER, 0UL, document);
    // The editor holds it now; the reference that creating it gave us goes.
    editor.SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0UL, document);
}

} // namespace kerbo::ui
