#pragma once
// Text tools of the suite's library.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QWidget;

namespace kit {

class Texto {
public:
    // Fitted to exactly `ancho` characters: cut, or padded on the right.
    QString AjustarAncho(const QString& texto, int ancho) const;
    // The first `largo` characters; a shorter text unchanged.
    QString Cortar(const QString& texto, int largo) const;
    // The amount a text stands for, in the regional form (grouped thousands
    // separators and blanks accepted, "." or the regional decimal separator,
    // a leading or trailing sign, "$"); a plain "." reads as the decimal point
    // unless the text is a grouped form such as "1.234". Rounded to four
    // decimals; 0 when the text holds no number.
    double TextoAMoneda(const QString& texto) const;
    // The number as TextoAMoneda reads it, not rounded: an infinity when its
    // whole part has too many digits for a double, nothing when the text
    // holds no number.
    std::optional<double> Numero(const QString& texto) const;
    // A whole number read from the text (as TextoAMoneda, truncated).
    qint64 TextoAEntero(const QString& texto) const;
    // The date as a report selection formula writes it: "Date(yyyy,mm,dd)";
    // an invalid date gives the empty text.
    QString FechaParaFormula(const QDate& fecha) const;
    // The same for a date text (regional short form, "d/M/yyyy" or ISO).
    QString FechaParaFormula(const QString& fecha) const;
    // Null (invalid or null QVariant) as the empty text; other values as text
    // in the regional forms (dates "dd/MM/yyyy[ HH:mm:ss]", numbers without
    // grouping and with the regional decimal sign, booleans "Verdadero"/"Falso").
    QString ValorCampo(const QVariant& valor) const;
    // Number of words (runs of non-blank characters).
    int ContarPalabras(const QString& texto) const;
    int ContarPalabras(const QString& texto, int& cantidad) const;
    // Marks a character argument as not given (NUL is a character to remove).
    static constexpr QChar kSinCaracter{char16_t(0xFFFF)};
    // Every occurrence of each given character removed.
    QString QuitarCaracter(const QString& texto, QChar c1, QChar c2 = kSinCaracter,
                           QChar c3 = kSinCaracter) const;
    // Every occurrence replaced (case-sensitive).
    QString Reemplazar(const QString& texto, const QString& buscado, const QString& reemplazo) const;
    // Every occurrence replaced without regard to case; the result also in `resultado`.
    QString ReemplazarTexto(const QString& texto, const QString& buscado, const QString& reemplazo,
                            QString* resultado = nullptr) const;
    // The code trimmed and right-aligned in blanks to `ancho` (cut on the left
    // when longer); without a width, the trimmed code.
    QString FormatoCodigo(const QString& codigo, int ancho = 0) const;
    // The suite's reversible password codec, keyed by the installation file;
    // the encoded text holds no comma and no line break.
    QString CodificarClave(const QString& texto) const;
    QString DecodificarClave(const QString& texto) const;
    // The folder with exactly one trailing separator ("/" here; a trailing
    // "\\" is kept).
    QString CarpetaConBarra(const QString& carpeta) const;
    // A copy without control characters and surrounding blanks.
    QString TextoLimpio(const QString& texto) const;
    // A copy with characters that break a printed line (control characters,
    // non-printing bytes) turned into blanks; written as returned.
    QString TransformarTexto(const QString& texto, QString* resultado = nullptr) const;
    // True when `codigo` (trimmed, without regard to case) is one element of
    // the comma-separated `lista`.
    bool EstaEnLista(const QString& codigo, const QString& lista) const;
    bool EstaEnLista(const QString& codigo, const QStringList& lista) const;
    // The text without its fill (trailing blanks and NUL bytes).
    QString QuitarRelleno(const QString& texto) const;
    // Date chooser over a "dd/mm/yyyy" text: shows the dialog seam's date
    // question; returns true and rewrites `fecha` when a date was chosen.
    bool ElegirFecha(QString& fecha) const;
    // Prepares a loaded form for display (fonts, Enter-moves-focus).
    void PrepararFormulario(QWidget* formulario, bool centrar = false) const;
    // The suite's error dialog: title "Error" (" - " and the routine when
    // given), critical icon, buttons Abort/Retry/Ignore by default; returns
    // the answer (4 retry, 5 ignore, other: leave). Error 0 shows nothing
    // and returns 0.
    int MostrarError(qint32 numero, const QString& descripcion, int botones = 2,
                     const QString& rutina = QString()) const;
};

}  // namespace kit
