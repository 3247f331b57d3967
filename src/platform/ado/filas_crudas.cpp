#include "platform/ado/filas_crudas.h"

#include <algorithm>
#include <cstring>

namespace ado {

namespace {
// About a few pages of the grid's.
constexpr size_t kBytesGuardados = size_t(32) * 1024 * 1024;

// Rows are read and released on the thread that owns the connection.
FilasCrudas& Guardadas() {
    thread_local FilasCrudas guardadas;
    return guardadas;
}

// The length of a text as a QString from its UTF-8, where it is well formed;
// -1 where it is not (a decoder replaces what is malformed its own way).
qsizetype LargoUtf16(const unsigned char* p, qsizetype n) {
    qsizetype largo = 0;
    for (qsizetype i = 0; i < n;) {
        // A run of ASCII a word at a time: most such texts have a letter
        // or two that is not.
        quint64 w;
        while (i + 8 <= n && (std::memcpy(&w, p + i, 8), (w & 0x8080808080808080ULL) == 0)) {
            i += 8;
            largo += 8;
        }
        if (i >= n) break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            ++largo;
            continue;
        }
        int siguen = 0;
        unsigned char minimo = 0x80, maximo = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            siguen = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            siguen = 2;
            if (b == 0xE0) minimo = 0xA0;
            if (b == 0xED) maximo = 0x9F;   // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            siguen = 3;
            if (b == 0xF0) minimo = 0x90;
            if (b == 0xF4) maximo = 0x8F;
        } else {
            return -1;
        }
        if (i + siguen >= n) return -1;
        if (p[i + 1] < minimo || p[i + 1] > maximo) return -1;
        for (int k = 2; k <= siguen; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return -1;
        i += 1 + siguen;
        largo += siguen == 3 ? 2 : 1;
    }
    return largo;
}
}  // namespace

FilasCrudas::FilasCrudas(int columnas) : columnas_(columnas) {
    FilasCrudas& guardadas = Guardadas();
    celdas_ = std::move(guardadas.celdas_);
    bytes_ = std::move(guardadas.bytes_);
    celdas_.Vaciar();
    bytes_.Vaciar();
}

void FilasCrudas::Devolver(FilasCrudas&& filas) {
    FilasCrudas devueltas = std::move(filas);
    filas = FilasCrudas();
    if (devueltas.celdas_.Capacidad() * sizeof(Celda) + devueltas.bytes_.Capacidad() > kBytesGuardados) return;
    FilasCrudas& guardadas = Guardadas();
    // The larger storage is the one kept.
    if (devueltas.celdas_.Capacidad() > guardadas.celdas_.Capacidad()) guardadas.celdas_ = std::move(devueltas.celdas_);
    if (devueltas.bytes_.Capacidad() > guardadas.bytes_.Capacidad()) guardadas.bytes_ = std::move(devueltas.bytes_);
}

// Anything but ASCII is measured as the QString it decodes to (an invalid
// sequence becomes a replacement). The decoder drops a U+FEFF that opens
// the text, which draws nothing anyway: it is not counted either.
qint32 FilasCrudas::LargoNoAscii(const char* utf8, qsizetype bytes) {
    const qsizetype largo = LargoUtf16(reinterpret_cast<const unsigned char*>(utf8), bytes);
    if (largo < 0) return qint32(QString::fromUtf8(QByteArrayView(utf8, bytes)).size());
    const bool marca = bytes >= 3 && QByteArrayView(utf8, 3) == QByteArrayView("\xef\xbb\xbf", 3);
    return qint32(marca ? largo - 1 : largo);
}

qint64 PesoUtf8(const PesosLetras& pesos, QByteArrayView utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    qint64 suma = 0;
    // Letters of the first 256 take two bytes at most.
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            suma += pesos.peso[b];
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            suma += pesos.peso[size_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F))];
            ++i;
        } else {
            return -1;
        }
    }
    return suma;
}

qint64 PesoAscii(const PesosLetras& pesos, QByteArrayView texto) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const qsizetype n = texto.size();
    const qint32* peso = pesos.peso.data();
    // Two sums in turn instead of one chain of additions.
    qint64 s0 = 0, s1 = 0;
    qsizetype i = 0;
    for (; i + 2 <= n; i += 2) {
        s0 += peso[p[i]];
        s1 += peso[p[i + 1]];
    }
    if (i < n) s0 += peso[p[i]];
    return s0 + s1;
}

qint64 FilasCrudas::Peso(const Celda& c) const {
    return c.ascii ? PesoAscii(*pesos_, Bytes(c)) : PesoUtf8(*pesos_, Bytes(c));
}

void FilasCrudas::Poner(Celda& c, const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::UnknownType:
        c = Celda();
        return;
    case QMetaType::LongLong:
        return PonerEntero(c, valor.toLongLong());
    case QMetaType::Double:
        return PonerReal(c, valor.toDouble());
    case QMetaType::QString: {
        const QByteArray utf8 = static_cast<const QString*>(valor.constData())->toUtf8();
        return PonerTexto(c, utf8.constData(), utf8.size());
    }
    default:
        c.clase = Otro;
        c.desde = otros_.size();
        otros_.append(valor);
    }
}

QVariant FilasCrudas::ValorDe(const Celda& c) const {
    switch (c.clase) {
    case Nulo: return {};
    case Entero: return QVariant(c.entero);
    case Real: return QVariant(c.real);
    case Texto: return QVariant(TextoDe(c));
    case Otro: return otros_.value(c.desde);
    }
    return {};
}

void FilasCrudas::Invertir() {
    const qsizetype n = Filas();
    // The first heaviest text becomes the last, and the other way round.
    for (ResumenTextos& r : resumen_) {
        if (r.primera < 0) continue;
        const qsizetype primera = n - 1 - r.ultima;
        r.ultima = n - 1 - r.primera;
        r.primera = primera;
    }
    for (qsizetype i = 0, j = n - 1; i < j; ++i, --j)
        std::swap_ranges(celdas_.Datos() + i * columnas_, celdas_.Datos() + (i + 1) * columnas_,
                         celdas_.Datos() + j * columnas_);
}

FilasCrudas FilasCrudas::DesdeVariantes(const QVector<QVector<QVariant>>& filas) {
    qsizetype columnas = 0;
    for (const auto& f : filas) columnas = std::max(columnas, f.size());
    FilasCrudas r{int(columnas)};
    r.celdas_.Reservar(size_t(filas.size() * columnas));
    for (const auto& f : filas) {
        Celda* fila = r.NuevaFila();
        for (qsizetype c = 0; c < f.size(); ++c) r.Poner(fila[c], f.at(c));
    }
    return r;
}

}  // namespace ado
