/*
 * Serves a flat item list as a grid of kColumns columns. rowCount and item map cells onto list
 * positions. data answers names for display and tooltip roles, and thumbnails for the decoration
 * role. A thumbnail is read from storage on the first request and kept in a bounded QCache. m_read
 * counts how many reads have been made.
 */
#include "pictures/PictureListModel.h"

#include "pictures/ItemStorage.h"

PictureListModel::PictureListModel(QList<Item> items, ItemStorage &storage, QObject *parent)
    : QAbstractTableModel(parent), m_items(std::move(items)), m_storage(storage)
{
}

int PictureListModel::rowCount(const QModelIndex &parent) const
{
    // The division rounds up: 9 items give (9 + 3) / 4 = 3 rows, the last holding one item.
    return parent.isValid() ? 0 : int((m_items.size() + kColumns - 1) / kColumns);
}

int PictureListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

const PictureListModel::Item *PictureListModel::item(const QModelIndex &index) const
{
    // For example, row 2, column 1 is position 9. Any position past the end gives nullptr.
    const qsizetype position = qsizetype(index.row()) * kColumns + index.column();
    return index.isValid() && position < m_items.size() ? &m_items.at(position) : nullptr;
}

QVariant PictureListModel::data(const QModelIndex &index, int role) const
{
    const Item *entry = item(index);
    if (!entry)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return entry->name;
    if (role != Qt::DecorationRole)
        return {};
    if (QImage *cached = m_thumbnails.object(entry->id))
        return *cached;
    // The result is copied before the insert because QCache takes ownership and may delete the
    // image, or evict others, during insert. An empty thumbnail gives a null image, which is still
    // cached so it is not read again.
    auto *thumbnail = new QImage(QImage::fromData(m_storage.thumbnail(entry->id)));
    ++m_read;
    const QImage result = *thumbnail;
    m_thumbnails.insert(entry->id, thumbnail);
    return result;
}
