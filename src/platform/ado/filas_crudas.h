#pragma once
// A page's rows as the engine handed them over, in two blocks (the cells and
// the texts' bytes) instead of a QVariant and a QString per value: a grid
// shows a few dozen of its thousands of values, and makes their texts only
// then. A value becomes the QVariant the recordset would have held only
// when asked for.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

namespace ado {

class FilasCrudas {
public:
    enum Clase : quint8 { Nulo, Entero, Real, Texto, Otro };
    struct Celda {
        Clase clase = Nulo;
        quint32 bytes = 0;   // Texto: its UTF-8 bytes
        qint32 largo = 0;    // Texto: its length as a QString (UTF-16 units)
        union {
            qint64 entero = 0;
            double real;
            qint64 desde;    // Texto: where its bytes start; Otro: its index among the others
        };
    };

    FilasCrudas() = default;
    // Takes the storage of rows given back, when there are some.
    explicit FilasCrudas(int columnas);
    // Rows no longer wanted (a page replaced by the next): their storage is
    // kept for the next rows read on this thread, up to a bound. A page's
    // storage taken anew was a tenth of reading it, in faults of fresh memory.
    static void Devolver(FilasCrudas&& filas);

    int Columnas() const { return columnas_; }
    qsizetype Filas() const { return columnas_ > 0 ? qsizetype(celdas_.size()) / columnas_ : 0; }
    bool Vacia() const { return celdas_.empty(); }

    // A row is its Columnas() values appended in order.
    void AgregarNulo() { celdas_.emplace_back(); }
    void AgregarEntero(qint64 valor);
    void AgregarReal(double valor);
    void AgregarTexto(const char* utf8, qsizetype bytes);
    // Any value, by its type; a null one as Nulo.
    void Agregar(const QVariant& valor);

    // A cell of a row (0-based); null out of range.
    const Celda* En(qsizetype fila, int col) const {
        if (fila < 0 || col < 0 || col >= columnas_ || fila >= Filas()) return nullptr;
        return &celdas_[size_t(fila * columnas_ + col)];
    }
    QByteArrayView Bytes(const Celda& c) const { return QByteArrayView(bytes_.data() + c.desde, c.bytes); }
    // A text cell's bytes are its letters, one each (ASCII).
    static bool EsAscii(const Celda& c) { return c.clase == Texto && qsizetype(c.bytes) == c.largo; }
    QString TextoDe(const Celda& c) const { return QString::fromUtf8(Bytes(c)); }
    // The value as the recordset would hold it: invalid for NULL.
    QVariant ValorDe(const Celda& c) const;
    QVariant Valor(qsizetype fila, int col) const {
        const Celda* c = En(fila, col);
        return c ? ValorDe(*c) : QVariant();
    }

    // The rows in the opposite order (a page read from its last row).
    void Invertir();
    // Rows of values as the recordset holds them ([row][field]).
    static FilasCrudas DesdeVariantes(const QVector<QVector<QVariant>>& filas);

private:
    int columnas_ = 0;
    std::vector<Celda> celdas_;
    std::vector<char> bytes_;
    QVector<QVariant> otros_;
};

}  // namespace ado
