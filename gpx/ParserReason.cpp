/*
 * Maps an Expat error code to the German reason a syntax error carries.
 */
#include "gpx/ParserReason.h"

namespace kerbo::gpx {

std::string ParserReason(XML_Error error)
{
    // Each listed code gets its own German wording; XML_ERROR_NONE, XML_ERROR_INVALID_ARGUMENT and
    // any code not listed fall through to the generic text below.
    switch (error) {
    case XML_ERROR_NO_MEMORY:
        return "zu wenig Arbeitsspeicher";
    case XML_ERROR_SYNTAX:
        return "Syntaxfehler";
    case XML_ERROR_NO_ELEMENTS:
        return "die Datei endet, bevor ihre Elemente geschlossen sind";
    case XML_ERROR_INVALID_TOKEN:
        return "ungültiges Zeichen";
    case XML_ERROR_UNCLOSED_TOKEN:
        return "die Datei endet mitten in einem Tag";
    case XML_ERROR_PARTIAL_CHAR:
        return "unvollständiges Zeichen";
    case XML_ERROR_TAG_MISMATCH:
        return "das End-Tag passt nicht zum Start-Tag";
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
        return "ein Attribut steht doppelt";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        return "Inhalt nach dem Ende des Wurzelelements";
    case XML_ERROR_UNDEFINED_ENTITY:
        return "unbekannte Entity";
    case XML_ERROR_RECURSIVE_ENTITY_REF:
        return "Entity verweist auf sich selbst";
    case XML_ERROR_BAD_CHAR_REF:
        return "ungültiger Zeichenverweis";
    case XML_ERROR_MISPLACED_XML_PI:
        return "die XML-Deklaration steht nicht am Anfang";
    case XML_ERROR_UNKNOWN_ENCODING:
        return "unbekannte Zeichenkodierung";
    case XML_ERROR_INCORRECT_ENCODING:
        return "die Zeichen passen nicht zur angegebenen Kodierung";
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
        return "ein CDATA-Abschnitt endet nicht";
    case XML_ERROR_UNBOUND_PREFIX:
        return "ein Namensraum-Präfix ist nicht deklariert";
    case XML_ERROR_XML_DECL:
        return "fehlerhafte XML-Deklaration";
    // This is the code Expat gives when entity expansion makes the text grow beyond its limit.
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        return "Entities vervielfachen den Text";
    case XML_ERROR_INVALID_ARGUMENT:
    case XML_ERROR_NONE:
        break;
    default:
        break;
    }
    // The fallback puts "XML-Fehler: " before Expat's own English text for the code.
    return std::string("XML-Fehler: ") + XML_ErrorString(error);
}

} // namespace kerbo::gpx
