#pragma once

#include "store/DatabaseError.h"

#include <QString>

// A failed check of a document save: its message and the objectName of the widget that
// gets the focus ("StringGrid1" for the line grid).
struct DocumentRefusal {
    QString message;
    QString focus;
};

// Thrown by a save whose check, made again inside its transaction on the locked rows,
// fails: another desk took the stock or returned the goods since the window checked.
// Nothing was written; the window shows the check's own message.
class RefusedSave : public InputError {
public:
    explicit RefusedSave(DocumentRefusal refusal) : InputError(refusal.message), m_refusal(std::move(refusal)) {}
    const DocumentRefusal &refusal() const { return m_refusal; }

private:
    DocumentRefusal m_refusal;
};
