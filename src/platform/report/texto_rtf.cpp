#include "platform/report/texto_rtf.h"

#include <QByteArray>
#include <algorithm>
#include <QStringDecoder>
#include <QVector>

namespace report {

namespace {

const QString kInicioRtf = QStringLiteral("{\\rtf");

// Destinations whose text is not part of what the document reads.
bool DestinoOmitido(const QString& palabra) {
    // The words are compared after Palabra lowercases them, so these names are lowercase. A match
    // marks the rest of the current group as left out.
    static const char* const kOmitidos[] = {
        "fonttbl",   "colortbl",   "stylesheet", "info",      "pict",         "object",    "header",
        "headerl",   "headerr",    "headerf",    "footer",    "footerl",      "footerr",   "footerf",
        "footnote",  "annotation", "listtable",  "listoverridetable",         "rsidtbl",   "revtbl",
        "filetbl",   "themedata",  "colorschememapping",      "datastore",    "latentstyles",
        "xmlnstbl",  "fldinst",    "generator",  "userprops", "docvar",       "xe",        "tc",
        "nonshppict", "ftnsep",    "ftnsepc",    "ftncn",     "aftnsep",      "aftnsepc",  "aftncn",
    };
    for (const char* o : kOmitidos)
        if (palabra == QLatin1String(o)) return true;
    return false;
}

// The decoder's name of a Windows code page number.
QByteArray NombreCodigo(qint64 pagina) {
    switch (pagina) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    // Any other number is passed on as it is: 1251 becomes "windows-1251", and Codigo drops a name
    // the decoder does not know.
    default: return "windows-" + QByteArray::number(pagina);
    }
}

struct EstadoGrupo {
    bool omitido = false;   // a destination left out, with all it holds
    qint64 alternativos = 1;   // \ucN: the characters that stand in for a \uN
};

class Lector {
public:
    explicit Lector(QStringView t) : t_(t) {}

    QString Leer() {
        while (i_ < t_.size()) {
            const QChar c = t_[i_++];
            if (c == QLatin1Char('{')) {
                AbrirGrupo();
            } else if (c == QLatin1Char('}')) {
                CerrarGrupo();
            } else if (c == QLatin1Char('\\')) {
                Control();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // Line ends of the file are not the document's.
            } else {
                Caracter(c);
            }
        }
        // Bytes still pending at the end of a cut document are decoded rather than lost.
        VolcarBytes();
        return salida_;
    }

private:
    void AbrirGrupo() {
        VolcarBytes();
        pila_.append(estado_);
        saltar_ = 0;
    }
    void CerrarGrupo() {
        VolcarBytes();
        // A closing brace with an empty stack keeps the current state.
        if (!pila_.isEmpty()) estado_ = pila_.takeLast();
        saltar_ = 0;
    }

    // A character of the document; one that stands in for a \uN is skipped.
    void Caracter(QChar c) {
        if (saltar_ > 0) {
            --saltar_;
            return;
        }
        if (estado_.omitido) return;
        VolcarBytes();
        salida_ += c;
    }
    void Texto(QStringView s) {
        if (estado_.omitido) return;
        VolcarBytes();
        salida_ += s;
    }

    void Control() {
        // A backslash at the very end of the text is dropped.
        if (i_ >= t_.size()) return;
        const QChar c = t_[i_];
        // Only ASCII letters start a control word; anything else is a one-character control
        // symbol.
        if (c.isLetter() && c.unicode() < 128) return Palabra();
        ++i_;
        // \'hh goes to Byte before the skip check, because Byte consumes the two hex digits even
        // when the byte is a skipped fallback.
        if (c == QLatin1Char('\'')) return Byte();
        if (saltar_ > 0 && c != QLatin1Char('*')) {
            --saltar_;
            return;
        }
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}': Caracter(c); break;
        case '~': Texto(u" "); break;
        case '_': Texto(u"-"); break;
        case '*': estado_.omitido = true; break;
        case '\r':
        case '\n': Texto(u"\n"); break;
        default: break;   // "\-" (optional hyphen), "\:" and the like
        }
    }

    void Byte() {
        bool ok = false;
        const int valor = t_.mid(i_, 2).toInt(&ok, 16);
        // With bad hex, such as \'zz, the index stays put, and the characters after the quote are
        // read as text.
        if (!ok) return;
        i_ += 2;
        if (saltar_ > 0) {
            --saltar_;
            return;
        }
        if (estado_.omitido) return;
        bytes_.append(static_cast<char>(valor));
    }

    void Palabra() {
        const qsizetype inicio = i_;
        while (i_ < t_.size() && i_ - inicio < 32 && t_[i_].isLetter() && t_[i_].unicode() < 128) ++i_;
        const QString palabra = t_.mid(inicio, i_ - inicio).toString().toLower();
        bool conParametro = false;
        qint64 parametro = 0;
        const qsizetype inicioNumero = i_;
        if (i_ < t_.size() && t_[i_] == QLatin1Char('-')) ++i_;
        while (i_ < t_.size() && t_[i_].isDigit() && i_ - inicioNumero < 11) ++i_;
        if (i_ > inicioNumero) parametro = t_.mid(inicioNumero, i_ - inicioNumero).toLongLong(&conParametro);
        // A lone '-' with no digits fails to convert, so the index goes back and the dash is read
        // as text.
        if (!conParametro) i_ = inicioNumero;
        // One blank after a control word is its delimiter, not text.
        if (i_ < t_.size() && t_[i_] == QLatin1Char(' ')) ++i_;

        // \binN is checked before the skip count, so its data is skipped whole and never counted
        // as a fallback character.
        if (palabra == QLatin1String("bin")) {
            // Its bytes are data, whatever they look like.
            if (conParametro && parametro > 0) i_ = std::min<qint64>(t_.size(), i_ + parametro);
            return;
        }
        if (saltar_ > 0) {
            --saltar_;
            return;
        }
        if (palabra == QLatin1String("u") && conParametro) {
            if (!estado_.omitido) {
                VolcarBytes();
                salida_ += QChar(static_cast<char16_t>(parametro < 0 ? parametro + 65536 : parametro));
            }
            saltar_ = estado_.alternativos;
        } else if (palabra == QLatin1String("uc")) {
            // A missing or negative count falls back to 1.
            estado_.alternativos = conParametro && parametro >= 0 ? parametro : 1;
        } else if (palabra == QLatin1String("ansicpg") && conParametro) {
            Codigo(NombreCodigo(parametro));
        } else if (palabra == QLatin1String("pc")) {
            Codigo("IBM437");
        } else if (palabra == QLatin1String("pca")) {
            Codigo("IBM850");
        } else if (palabra == QLatin1String("mac")) {
            Codigo("macintosh");
        } else if (palabra == QLatin1String("par") || palabra == QLatin1String("line") ||
                   palabra == QLatin1String("sect") || palabra == QLatin1String("page") ||
                   palabra == QLatin1String("row")) {
            Texto(u"\n");
        } else if (palabra == QLatin1String("tab") || palabra == QLatin1String("cell") ||
                   palabra == QLatin1String("emspace") || palabra == QLatin1String("enspace") ||
                   palabra == QLatin1String("qmspace")) {
            Texto(u" ");
        } else if (palabra == QLatin1String("emdash")) {
            Texto(u"\u2014");
        } else if (palabra == QLatin1String("endash")) {
            Texto(u"\u2013");
        } else if (palabra == QLatin1String("bullet")) {
            Texto(u"\u2022");
        } else if (palabra == QLatin1String("lquote")) {
            Texto(u"\u2018");
        } else if (palabra == QLatin1String("rquote")) {
            Texto(u"\u2019");
        } else if (palabra == QLatin1String("ldblquote")) {
            Texto(u"\u201C");
        } else if (palabra == QLatin1String("rdblquote")) {
            Texto(u"\u201D");
        } else if (DestinoOmitido(palabra)) {
            estado_.omitido = true;
        }
    }

    void Codigo(const QByteArray& nombre) {
        VolcarBytes();
        // A code page the converter does not know reads as Windows-1252.
        if (QStringDecoder(nombre.constData()).isValid()) codigo_ = nombre;
    }

    // The \'hh bytes read in a row, as one text: a character of a double-byte
    // code page takes two of them.
    void VolcarBytes() {
        if (bytes_.isEmpty()) return;
        // The decoder is built at flush time, so a run is decoded in the code page then in force.
        // Codigo flushes first, so earlier bytes keep the code page they were read under.
        QStringDecoder decodificador(codigo_.constData());
        // When no decoder can be made for the name, the bytes are read as Latin-1.
        salida_ += decodificador.isValid() ? QString(decodificador.decode(bytes_)) : QString::fromLatin1(bytes_);
        bytes_.clear();
    }

    QStringView t_;
    // The position of the next character to read; each handler moves it past what it consumes.
    qsizetype i_ = 0;
    QString salida_;
    QByteArray bytes_;
    QByteArray codigo_ = "windows-1252";
    EstadoGrupo estado_;
    QVector<EstadoGrupo> pila_;
    qint64 saltar_ = 0;   // fallback characters of the last \uN still to skip
};

}  // namespace

bool EsTextoRtf(QStringView texto) {
    // Asked of every cell a report prints: most hold no brace at all.
    const qsizetype llave = texto.indexOf(QLatin1Char('{'));
    // "{\rtf" is searched only from the first brace: "a{\RTF1 x}" is found, "{ x }" is not.
    return llave >= 0 && texto.indexOf(kInicioRtf, llave, Qt::CaseInsensitive) >= 0;
}

QString TextoDeRtf(QStringView texto) {
    const qsizetype inicio = texto.indexOf(kInicioRtf, 0, Qt::CaseInsensitive);
    if (inicio < 0) return texto.toString();
    QString r = texto.left(inicio).toString() + Lector(texto.mid(inicio)).Leer();
    return r.trimmed();
}

}  // namespace report
