#include "util/json.h"

#include "util/cstringbuilder.h"
#include "util/error_util.h"

#include <memory>

namespace util::JSON {

namespace {

// One error text per thread, so parses on two threads never mix their lines.
thread_local QString gErrores;

const QString kFinLinea = QStringLiteral("\r\n");

int ValorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

class Lector {
public:
    Lector(const QString& texto, QString& errores)
        : t_(texto.constData()), n_(texto.size()), texto_(texto), errores_(errores) {}

    std::optional<ValorJson> Documento();

private:
    const QChar* t_;
    qsizetype n_;
    const QString& texto_;
    QString& errores_;
    qsizetype pos_ = 0;  // 0-based; the texts show it 1-based
    int profundidad_ = 0;
    bool literalInvalido_ = false;  // a misspelt truth value or null left the position on it
    // The error a number raised, for the object or list around it to report
    // (a status, not an exception: a text of deep, faulty nesting reports one
    // per level, and unwinding per level was the bulk of reading it).
    int fallo_ = 0;
    // Set where containers nest deeper than the limit: every open one stops
    // at once and the parse ends without a result.
    bool abandonado_ = false;

    bool Fin() const { return pos_ >= n_; }
    QChar Actual() const { return t_[pos_]; }
    QString Resto() const { return pos_ < n_ ? texto_.mid(pos_) : QString(); }
    QString Veinte() const { return pos_ < n_ ? texto_.mid(pos_, 20) : QString(); }
    QString Ultimos20() const { return texto_.right(20); }
    QString Posicion() const { return QString::number(pos_ + 1); }
    // The line is made only when it is kept.
    template <class F>
    void Error(F&& linea) {
        if (errores_.size() < kLimiteErrores) errores_ += linea() + kFinLinea;
    }

    void SaltarEspacios();
    // The member loop objects and lists share: optional commas, the closing
    // character, the "Missing" line at the end of the text. `leer` reads one
    // member and returns false when the container must stop there.
    template <class LeerMiembro>
    void Miembros(QChar cierre, LeerMiembro leer);
    ValorJson ParsearObjeto();
    ValorJson ParsearArreglo();
    ValorJson ParsearValor();
    QString ParsearCadena();
    ValorJson ParsearNumero();
    bool ParsearBooleano();
    ValorJson ParsearNulo();
    QString ParsearClave();

    class Nivel {
    public:
        explicit Nivel(int& p) : p_(p) { ++p_; }
        ~Nivel() { --p_; }
        Nivel(const Nivel&) = delete;
        Nivel& operator=(const Nivel&) = delete;

    private:
        int& p_;
    };
};

void Lector::SaltarEspacios() {
    bool marca = false, enComentario = false, enBloque = false;
    for (; pos_ < n_; ++pos_) {
        switch (t_[pos_].unicode()) {
        case '\r':
        case '\n':
            if (!enBloque) marca = enComentario = false;
            break;
        case '\t':
        case ' ':
        case '(':
        case ')':
            break;
        case '/':
            if (!enBloque) {
                if (marca) {
                    marca = false;
                    enComentario = true;
                } else {
                    marca = true;
                    enComentario = enBloque = false;
                }
            } else if (marca) {
                marca = enComentario = enBloque = false;
            }
            break;
        case '*':
            if (marca) {
                marca = false;
                enComentario = enBloque = true;
            } else {
                marca = true;
            }
            break;
        default:
            if (!enComentario) return;
        }
    }
}

std::optional<ValorJson> Lector::Documento() {
    SaltarEspacios();
    std::optional<ValorJson> r;
    if (!Fin() && Actual() == QLatin1Char('{')) r = ParsearObjeto();
    else if (!Fin() && Actual() == QLatin1Char('[')) r = ParsearArreglo();
    else errores_ = QStringLiteral("Invalid JSON");
    if (!abandonado_) return r;
    // Every container stopped where the nesting got too deep: one line, no result.
    Error([&] { return DescripcionError(kErrPila) + QStringLiteral(": ") + Veinte(); });
    return std::nullopt;
}

template <class LeerMiembro>
void Lector::Miembros(QChar cierre, LeerMiembro leer) {
    if (profundidad_ >= kProfundidadMaxima) {
        abandonado_ = true;  // the position stays on the opening character
        return;
    }
    const Nivel nivel(profundidad_);
    ++pos_;  // past the opening character
    for (;;) {
        SaltarEspacios();
        if (!Fin() && Actual() == cierre) {
            ++pos_;
            return;
        }
        if (!Fin() && Actual() == QLatin1Char(',')) {
            ++pos_;
            SaltarEspacios();
        } else if (Fin()) {
            Error([&] { return QStringLiteral("Missing '") + cierre + QStringLiteral("': ") + Ultimos20(); });
            return;
        }
        if (!leer() || abandonado_) return;
    }
}

ValorJson Lector::ParsearObjeto() {
    auto dic = std::make_shared<DiccionarioJson>();
    SaltarEspacios();
    if (Fin() || Actual() != QLatin1Char('{')) {
        Error([&] {
            return QStringLiteral("Invalid Object at position ") + Posicion() + QStringLiteral(" : ") + Resto();
        });
    } else {
        Miembros(QLatin1Char('}'), [&] {
            const QString clave = ParsearClave();
            ValorJson valor = ParsearValor();
            if (abandonado_) return false;
            if (!fallo_ && dic->Existe(clave)) fallo_ = kErrClaveRepetida;
            if (fallo_) {
                Error([&] { return DescripcionError(fallo_) + QStringLiteral(": ") + clave; });
                fallo_ = 0;
                return false;
            }
            dic->Agregar(clave, std::move(valor));
            return true;
        });
    }
    return ValorJson::Diccionario(std::move(dic));
}

ValorJson Lector::ParsearArreglo() {
    auto lista = std::make_shared<ListaJson>();
    SaltarEspacios();
    if (Fin() || Actual() != QLatin1Char('[')) {
        Error([&] {
            return QStringLiteral("Invalid Array at position ") + Posicion() + QStringLiteral(" : ") + Veinte();
        });
    } else {
        Miembros(QLatin1Char(']'), [&] {
            literalInvalido_ = false;
            ValorJson valor = ParsearValor();
            if (abandonado_) return false;
            if (fallo_) {
                Error([&] { return DescripcionError(fallo_) + QStringLiteral(": ") + Veinte(); });
                fallo_ = 0;
                return false;
            }
            // Set by a container's own members it says nothing about this value.
            const bool atascado = literalInvalido_ && !valor.EsObjeto();
            lista->Agregar(std::move(valor));
            if (atascado) {
                // A misspelt truth value or null leaves the position on it; step
                // over the word so the list goes on instead of reading it forever.
                do {
                    ++pos_;
                } while (!Fin() && Actual().isLetter());
            }
            return true;
        });
    }
    return ValorJson::Lista(std::move(lista));
}

ValorJson Lector::ParsearValor() {
    SaltarEspacios();
    if (Fin()) return ParsearNumero();
    switch (Actual().unicode()) {
    case '{': return ParsearObjeto();
    case '[': return ParsearArreglo();
    case '"':
    case '\'': return ValorJson::Texto(ParsearCadena());
    case 't':
    case 'f': return ValorJson::Booleano(ParsearBooleano());
    case 'n': return ParsearNulo();
    default: return ParsearNumero();
    }
}

QString Lector::ParsearCadena() {
    SaltarEspacios();
    if (Fin()) return QString();
    const QChar comilla = Actual();
    ++pos_;
    // Most strings have no escape: take them whole.
    qsizetype j = pos_;
    while (j < n_ && t_[j] != comilla && t_[j] != QLatin1Char('\\')) ++j;
    if (j < n_ && t_[j] == comilla) {
        QString s = texto_.mid(pos_, j - pos_);
        pos_ = j + 1;
        return s;
    }
    // Escaped texts are short as a rule: small chunks, not 16 kB per text.
    cStringBuilder b;
    b.setChunkSize(256);
    while (pos_ < n_) {
        qsizetype k = pos_;
        while (k < n_ && t_[k] != comilla && t_[k] != QLatin1Char('\\')) ++k;
        b.Append(QStringView(t_ + pos_, k - pos_));
        pos_ = k;
        if (Fin()) break;
        if (Actual() == comilla) {
            ++pos_;
            return b.toString();
        }
        ++pos_;  // past the backslash
        if (Fin()) break;
        const QChar e = Actual();
        switch (e.unicode()) {
        case '"':
        case '\\':
        case '/':
        case '\'':
            b.Append(QStringView(&e, 1));
            ++pos_;
            break;
        case 'b': b.Append(QStringView(u"\b")); ++pos_; break;
        case 'f': b.Append(QStringView(u"\f")); ++pos_; break;
        case 'n': b.Append(QStringView(u"\n")); ++pos_; break;
        case 'r': b.Append(QStringView(u"\r")); ++pos_; break;
        case 't': b.Append(QStringView(u"\t")); ++pos_; break;
        case 'u': {
            ++pos_;
            const qsizetype hasta = qMin(pos_ + 4, n_);
            char16_t codigo = 0;
            for (qsizetype h = pos_; h < hasta; ++h) {
                const int d = ValorHex(t_[h]);
                if (d < 0) break;
                codigo = char16_t(codigo * 16 + d);
            }
            b.Append(QStringView(&codigo, 1));
            pos_ = hasta;
            break;
        }
        default:
            break;  // the backslash is dropped; e is read as an ordinary character
        }
    }
    return b.toString();
}

ValorJson Lector::ParsearNumero() {
    SaltarEspacios();
    const qsizetype inicio = pos_;
    while (!Fin()) {
        switch (Actual().unicode()) {
        case '+': case '-': case '.': case 'e': case 'E':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            ++pos_;
            continue;
        default:
            break;
        }
        break;
    }
    if (Fin()) return ValorJson();
    Decimal d;
    switch (Decimal::Leer(QStringView(t_ + inicio, pos_ - inicio), d)) {
    case Decimal::Lectura::Correcta: return ValorJson::Numero(d);
    case Decimal::Lectura::Desbordamiento: fallo_ = kErrDesbordamiento; break;
    case Decimal::Lectura::Conversion: fallo_ = kErrTipos; break;
    }
    return ValorJson();
}

bool Lector::ParsearBooleano() {
    SaltarEspacios();
    const QStringView resto(t_ + pos_, n_ - pos_);
    if (resto.startsWith(u"true")) {
        pos_ += 4;
        return true;
    }
    if (resto.startsWith(u"false")) {
        pos_ += 5;
        return false;
    }
    Error([&] { return QStringLiteral("Invalid Boolean at position ") + Posicion() + QStringLiteral(" : ") +
          Resto(); });
    literalInvalido_ = true;
    return false;
}

ValorJson Lector::ParsearNulo() {
    SaltarEspacios();
    if (QStringView(t_ + pos_, n_ - pos_).startsWith(u"null")) {
        pos_ += 4;
        return ValorJson::Nulo();
    }
    Error([&] { return QStringLiteral("Invalid null value at position ") + Posicion() + QStringLiteral(" : ") +
          Resto(); });
    literalInvalido_ = true;
    return ValorJson();
}

QString Lector::ParsearClave() {
    SaltarEspacios();
    QString clave;
    bool enComillas = false, enApostrofos = false;
    while (!Fin()) {
        const QChar c = Actual();
        switch (c.unicode()) {
        case '"':
        case '\'':
        {
            bool& bandera = c == QLatin1Char('"') ? enComillas : enApostrofos;
            ++pos_;
            bandera = !bandera;
            if (bandera) break;  // an opening quote
        }
            SaltarEspacios();
            if (Fin() || Actual() != QLatin1Char(':')) {
                Error([&] { return QStringLiteral("Invalid Key at position ") + Posicion() + QStringLiteral(" : ") +
                      clave; });
                return clave;
            }
            break;
        case ':':
            ++pos_;
            if (!enComillas && !enApostrofos) return clave;
            clave += c;
            break;
        case '\r':
        case '\n':
        case '\t':
        case ' ':
            ++pos_;
            break;
        default:
            clave += c;
            ++pos_;
        }
    }
    return clave;
}

}  // namespace

std::optional<ValorJson> ParsearJson(const QString& texto) {
    gErrores.clear();
    return Lector(texto, gErrores).Documento();
}

QString ObtieneErrores() { return gErrores; }

}  // namespace util::JSON
