#pragma once
// The rows of the list lookup dialog: texts per column, a tick and a colour
// per row. The model keeps its own order, so "the list's order" that the
// search and the accept walk is the row order here.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVector>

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
    void AgregarFilas(QVector<QStringList>&& celdas, QVector<bool>&& marcas, QVector<QColor>&& colores);

    void ConMarcas(bool si);
    bool TieneMarcas() const { return marcas_; }
    const QStringList& Titulos() const { return titulos_; }
    QString Texto(int fila, int columna) const;   // from 0; empty when out of range
    void PonerTexto(int fila, int columna, const QString& texto);
    bool Marcada(int fila) const;
    void Marcar(int fila, bool si);
    QColor Color(int fila) const;

private:
    struct Fila {
        QStringList celdas;
        bool marcada = false;
        QColor color;   // invalid: the list's own colour
    };
    QStringList titulos_;
    QVector<Fila> filas_;
    bool marcas_ = false;
};

}  // namespace lookup
