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

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace ado {

// The advances a font gives the first 256 letters, in whole 64ths of a
// pixel, and the largest of them: a column's widest text is then found while
// its rows are read, their bytes at hand, instead of in a pass of its own.
struct PesosLetras {
    std::array<qint32, 256> peso{};
    qint32 maximo = 0;
};

// The letters of a UTF-8 text added up by `pesos`; -1 where one is not of
// the first 256, or the text is no UTF-8.
qint64 PesoUtf8(const PesosLetras& pesos, QByteArrayView utf8);
// The same of a text of one byte a letter (ASCII).
qint64 PesoAscii(const PesosLetras& pesos, QByteArrayView texto);

// What the texts of one column weigh, as read (see FilasCrudas::Medir).
struct ResumenTextos {
    qint32 largoMayor = 0;   // the longest text, in UTF-16 units
    qint64 suma = 0;         // the heaviest text's letters added up
    // The first and last row with a text of that weight; -1 while none
    // weighs anything.
    qsizetype primera = -1, ultima = -1;
    bool soloTextos = true;     // no value but texts and nulls
    bool otrasLetras = false;   // a text of other letters than the first 256, or no UTF-8
};

class FilasCrudas {
public:
    enum Clase : quint8 { Nulo, Entero, Real, Texto, Otro };
    struct Celda {
        Clase clase = Nulo;
        bool ascii = false;  // Texto: every byte below 0x80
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
    qsizetype Filas() const { return columnas_ > 0 ? qsizetype(celdas_.Usados()) / columnas_ : 0; }
    bool Vacia() const { return celdas_.Usados() == 0; }

    // A row appended: its Columnas() cells, null until a value is put in
    // them (valid until the next row is added).
    Celda* NuevaFila() {
        Celda* fila = celdas_.Reservar(size_t(columnas_));
        celdas_.Avanzar(size_t(columnas_));
        for (int i = 0; i < columnas_; ++i) fila[i] = Celda();
        return fila;
    }
    static void PonerEntero(Celda& c, qint64 valor) {
        c.clase = Entero;
        c.entero = valor;
    }
    static void PonerReal(Celda& c, double valor) {
        c.clase = Real;
        c.real = valor;
    }
    // The bytes are copied and looked at for anything but ASCII in one pass.
    void PonerTexto(Celda& c, const char* utf8, qsizetype bytes) {
        c.clase = Texto;
        c.desde = qint64(bytes_.Usados());
        c.bytes = quint32(bytes);
        char* destino = bytes_.Reservar(size_t(bytes));
        quint64 o = 0;
        qsizetype i = 0;
        for (; i + 8 <= bytes; i += 8) Copiar<quint64>(utf8, destino, i, o);
        // The rest in words that overlap the bytes already copied.
        if (i < bytes) {
            if (bytes >= 8) {
                Copiar<quint64>(utf8, destino, bytes - 8, o);
            } else if (bytes >= 4) {
                Copiar<quint32>(utf8, destino, 0, o);
                Copiar<quint32>(utf8, destino, bytes - 4, o);
            } else {
                for (; i < bytes; ++i) {
                    destino[i] = utf8[i];
                    o |= quint8(utf8[i]);
                }
            }
        }
        bytes_.Avanzar(size_t(bytes));
        c.ascii = (o & 0x8080808080808080ULL) == 0;
        // Measured on the bytes given, not on the copy: its words were just
        // written, and a word read across two of them waits until both reach
        // the cache.
        c.largo = c.ascii ? qint32(bytes) : LargoNoAscii(utf8, bytes);
    }
    // Any value, by its type; a null one as Nulo.
    void Poner(Celda& c, const QVariant& valor);

    // A cell of a row (0-based); null out of range.
    const Celda* En(qsizetype fila, int col) const {
        if (fila < 0 || col < 0 || col >= columnas_ || fila >= Filas()) return nullptr;
        return celdas_.Datos() + size_t(fila * columnas_ + col);
    }
    QByteArrayView Bytes(const Celda& c) const { return QByteArrayView(bytes_.Datos() + c.desde, c.bytes); }
    // A text cell's bytes are its letters, one each (ASCII). (A byte no
    // letter starts with also decodes to one letter, a replacement.)
    static bool EsAscii(const Celda& c) { return c.clase == Texto && c.ascii; }
    QString TextoDe(const Celda& c) const { return QString::fromUtf8(Bytes(c)); }
    // The value as the recordset would hold it: invalid for NULL.
    QVariant ValorDe(const Celda& c) const;
    QVariant Valor(qsizetype fila, int col) const {
        const Celda* c = En(fila, col);
        return c ? ValorDe(*c) : QVariant();
    }

    // The rows in the opposite order (a page read from its last row).
    void Invertir();

    // From now on (before any row), each row put through MedirFila is weighed
    // with `pesos`; Resumen then tells of each column's texts.
    void Medir(std::shared_ptr<const PesosLetras> pesos) {
        pesos_ = std::move(pesos);
        resumen_.assign(size_t(pesos_ ? columnas_ : 0), ResumenTextos());
    }
    const PesosLetras* Pesos() const { return pesos_.get(); }
    bool Midiendo() const { return pesos_ != nullptr; }
    // The cells of the last row added, once put.
    void MedirFila() {
        const qsizetype fila = qsizetype(celdas_.Usados()) / columnas_ - 1;
        const Celda* celdas = celdas_.Datos() + size_t(fila * columnas_);
        ResumenTextos* resumen = resumen_.data();
        const qint64 maximo = pesos_->maximo;
        for (int col = 0; col < columnas_; ++col) {
            const Celda& c = celdas[col];
            ResumenTextos& r = resumen[col];
            if (c.clase != Texto) {
                if (c.clase != Nulo) r.soloTextos = false;
                continue;
            }
            r.largoMayor = std::max(r.largoMayor, c.largo);
            // No text weighs more than its length in the heaviest letter.
            if (r.otrasLetras || c.largo * maximo < r.suma) continue;
            const qint64 suma = Peso(c);
            if (suma < 0) {
                r.otrasLetras = true;
            } else if (suma > r.suma) {
                r.suma = suma;
                r.primera = r.ultima = fila;
            } else if (suma == r.suma && suma > 0) {
                r.ultima = fila;
            }
        }
    }
    // Null when the rows were not weighed.
    const ResumenTextos* Resumen(int col) const {
        return col >= 0 && size_t(col) < resumen_.size() ? &resumen_[size_t(col)] : nullptr;
    }
    // Rows of values as the recordset holds them ([row][field]).
    static FilasCrudas DesdeVariantes(const QVector<QVector<QVariant>>& filas);

private:
    // A word of `desde` at `i` copied to `hacia`, its bits added to `o`.
    template <typename Palabra>
    static void Copiar(const char* desde, char* hacia, qsizetype i, quint64& o) {
        Palabra w;
        std::memcpy(&w, desde + i, sizeof w);
        std::memcpy(hacia + i, &w, sizeof w);
        o |= w;
    }

    // Values one after another, grown without first writing what is about
    // to be put over them: the texts' bytes, and the cells (a vector's
    // resize was a call out of line for every row). Grown by realloc, which
    // moves a large block's pages instead of copying them: a page of long
    // texts is not held twice, old and new, each time it grows.
    template <typename T>
    class Tira {
        static_assert(std::is_trivially_copyable_v<T>);

    public:
        Tira() = default;
        Tira(Tira&& o) noexcept { *this = std::move(o); }
        Tira& operator=(Tira&& o) noexcept {
            datos_ = std::move(o.datos_);
            usados_ = std::exchange(o.usados_, 0);
            capacidad_ = std::exchange(o.capacidad_, 0);
            return *this;
        }
        // Room for `n` more after those used, as it was left.
        T* Reservar(size_t n) {
            if (capacidad_ - usados_ < n) Crecer(n);
            return datos_.get() + usados_;
        }
        void Avanzar(size_t n) { usados_ += n; }
        T* Datos() { return datos_.get(); }
        const T* Datos() const { return datos_.get(); }
        size_t Usados() const { return usados_; }
        size_t Capacidad() const { return capacidad_; }
        void Vaciar() { usados_ = 0; }

    private:
        void Crecer(size_t n) {
            const size_t capacidad = std::max<size_t>(64 * 1024 / sizeof(T), 2 * (usados_ + n));
            void* nuevos = std::realloc(datos_.get(), capacidad * sizeof(T));
            if (!nuevos) throw std::bad_alloc();
            (void)datos_.release();
            datos_.reset(static_cast<T*>(nuevos));
            capacidad_ = capacidad;
        }
        struct Liberar {
            void operator()(T* p) const { std::free(p); }
        };
        std::unique_ptr<T[], Liberar> datos_;
        size_t usados_ = 0;
        size_t capacidad_ = 0;
    };

    // A text's length as a QString where it is not all ASCII.
    static qint32 LargoNoAscii(const char* utf8, qsizetype bytes);
    // A text cell's letters weighed; -1 for one of other letters than the
    // first 256, or no UTF-8.
    qint64 Peso(const Celda& c) const;

    int columnas_ = 0;
    Tira<Celda> celdas_;
    Tira<char> bytes_;
    QVector<QVariant> otros_;
    std::shared_ptr<const PesosLetras> pesos_;
    std::vector<ResumenTextos> resumen_;
};

}  // namespace ado
