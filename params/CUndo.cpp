// Snapshot lists: at most the level limit plus one snapshots, the head being the current state.
#include "params/CUndo.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CMemFile.h"

namespace {

constexpr int kArchiveBufferSize = 4096;

}  // namespace

CUndo::CUndo() = default;

CUndo::~CUndo()
{
    ClearUndoList();
    ClearRedoList();
}

void CUndo::StoreToFile(CFile* file)
{
    file->SeekToBegin();
    CArchive ar(file, CArchive::store, kArchiveBufferSize);
    Serialize(ar);
    ar.Close();
}

void CUndo::LoadFromFile(CFile* file)
{
    file->SeekToBegin();
    CArchive ar(file, CArchive::load, kArchiveBufferSize);
    Serialize(ar);
    ar.Close();
}

// After a snapshot was added: at most the level limit plus one stay.
void CUndo::DropOldest()
{
    if ((int)m_undo.size() > m_levelLimit + 1)
        m_undo.pop_back();
}

void CUndo::SaveSnapshot()
{
    auto snapshot = std::make_unique<CMemFile>((UINT)m_growSize);
    StoreToFile(snapshot.get());
    // Added before the oldest goes, so a failure to add loses nothing.
    m_undo.push_front(std::move(snapshot));
    DropOldest();
    ClearRedoList();
}

// The snapshot moves first; when the restore fails, whatever the failure (the framework's
// exceptions, or std::bad_alloc from the derived object's containers), it goes back, so the
// lists keep matching the object, and the exception passes on.
void CUndo::Undo()
{
    if (m_undo.size() < 2)
        return;
    m_redo.splice(m_redo.begin(), m_undo, m_undo.begin());
    try {
        LoadFromFile(m_undo.front().get());
    } catch (...) {
        m_undo.splice(m_undo.begin(), m_redo, m_redo.begin());
        throw;
    }
}

void CUndo::Redo()
{
    if (m_redo.empty())
        return;
    m_undo.splice(m_undo.begin(), m_redo, m_redo.begin());
    try {
        LoadFromFile(m_undo.front().get());
    } catch (...) {
        m_redo.splice(m_redo.begin(), m_undo, m_undo.begin());
        throw;
    }
    // Dropped only after the restore, so a failed Redo loses nothing.
    DropOldest();
}

void CUndo::ClearRedoList()
{
    m_redo.clear();
}

void CUndo::ClearUndoList()
{
    m_undo.clear();
}
