#pragma once
// The rows of the list lookup dialog: values per column, a tick and a colour
// per row, kept in flat arrays (a lookup may hold many thousands of rows).
// A cell keeps the value read from the database until its text is first
// needed (shown, searched, sorted, returned): the regional text of a value is
// made once, then kept in place of the value.
// The model keeps its own order, so "the list's order" that the search and
// the accept walk is the row order here.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

namespace lookup {

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    // Text order without regard to case; equal texts keep their order.
    void sort(int columna, Qt::SortOrder orden) override;

    void QuitarFilas();
    void QuitarColumnas();
    void AgregarColumna(const QString& titulo);

    // A load of many rows: Iniciar, then per row its cells (Celda) and
    // CerrarFila, then Terminar; the views see the rows at Terminar.
    void Iniciar();
    // A text is kept trimmed at once; any other value waits for its text.
    void Celda(QVariant valor);
    void CerrarFila(bool marcada, const QColor& color);
    void Terminar();
    // One row (callers that fill the list themselves).
    void AgregarFila(const QStringList& celdas, bool marcada);

    void ConMarcas(bool si);
    bool TieneMarcas() const { return marcas_; }
    const QStringList& Titulos() const { return titulos_; }
    QString Texto(int fila, int columna) const;   // from 0; empty when out of range
    void PonerTexto(int fila, int columna, const QString& texto);
    bool Marcada(int fila) const;
    void Marcar(int fila, bool si);
    QColor Color(int fila) const;

private:
    enum : quint8 { kMarcada = 1, kConColor = 2 };
    void Ancho(int ancho);   // cells per row; existing rows are widened

    QStringList titulos_;
    int ancho_ = 0;               // cells per row in celdas_
    int filas_ = 0;
    // Row-major, ancho_ per row: a value still unformatted or its text.
    mutable QList<QVariant> celdas_;
    QVector<quint8> estado_;      // kMarcada | kConColor per row
    QVector<QRgb> colores_;
    bool marcas_ = false;
    bool cargando_ = false;
};

}  // namespace lookup
