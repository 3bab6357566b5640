// Undo and redo by whole-object snapshots of the derived object's archive form.
#pragma once

#include <list>
#include <memory>

class CArchive;
class CFile;
class CMemFile;

class CUndo {
public:
    CUndo();
    virtual ~CUndo();
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    // The derived object's archive I/O, both directions. Loading should take over what it read
    // only once everything was read, so a failed restore leaves the object as it was.
    virtual void Serialize(CArchive& ar) = 0;

    void StoreToFile(CFile* file);
    void LoadFromFile(CFile* file);

    void SaveSnapshot();
    void Undo();
    void Redo();
    void ClearRedoList();
    void ClearUndoList();

    int GetUndoCount() const { return (int)m_undo.size(); }
    int GetRedoCount() const { return (int)m_redo.size(); }

private:
    void DropOldest();

    // Newest at the front; the front of the undo list is the current state. Lists, so a
    // snapshot moves between them by splicing, which cannot fail.
    std::list<std::unique_ptr<CMemFile>> m_undo;
    std::list<std::unique_ptr<CMemFile>> m_redo;
    int m_growSize = 32768;
    int m_levelLimit = 100;
};
