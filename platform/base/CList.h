// The framework's doubly linked list, walked with POSITION values (null past either end).
#pragma once

#include "WinTypes.h"
#include "platform/base/CException.h"

#include <new>

// Opaque to callers: a list node.
struct PositionTag {};
// A POSITION is the node's own address. It stays valid while other elements come and go, and
// dangles once its own element is removed.
typedef PositionTag* POSITION;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
public:
    // blockSize is a node allocation hint of the framework's; every node is allocated alone here.
    explicit CList(INT_PTR blockSize = 10) {}
    // Copying is ruled out because two lists sharing the same nodes would each delete them.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    virtual ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return Head()->data; }
    const TYPE& GetHead() const { return Head()->data; }
    TYPE& GetTail() { return Tail()->data; }
    const TYPE& GetTail() const { return Tail()->data; }

    POSITION AddHead(ARG_TYPE element) { return InsertBefore(ToPosition(m_head), element); }
    POSITION AddTail(ARG_TYPE element) { return InsertAfter(ToPosition(m_tail), element); }
    void AddHead(const CList* other)
    {
        // Walks the other list from its tail, since each AddHead goes in front of the one before.
        // Adding 1, 2 ahead of 3 inserts 2, then 1, and gives 1, 2, 3.
        for (POSITION pos = other->GetTailPosition(); pos;)
            AddHead(other->GetPrev(pos));
    }
    void AddTail(const CList* other)
    {
        for (POSITION pos = other->GetHeadPosition(); pos;)
            AddTail(other->GetNext(pos));
    }

    // Both raise CInvalidArgException on an empty list.
    TYPE RemoveHead()
    {
        Node* node = Head();
        // The value is copied out first because Unlink deletes the node that holds it.
        TYPE value = node->data;
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        Node* node = Tail();
        TYPE value = node->data;
        Unlink(node);
        return value;
    }
    void RemoveAll()
    {
        // Unlink moves m_head on to the next node, so the loop ends with both ends null and the
        // count at 0.
        while (m_head)
            Unlink(m_head);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_head); }
    POSITION GetTailPosition() const { return ToPosition(m_tail); }
    // Return the element at pos and move pos on (null after the last).
    TYPE& GetNext(POSITION& pos) { return Step(pos, true)->data; }
    const TYPE& GetNext(POSITION& pos) const { return Step(pos, true)->data; }
    TYPE& GetPrev(POSITION& pos) { return Step(pos, false)->data; }
    const TYPE& GetPrev(POSITION& pos) const { return Step(pos, false)->data; }

    TYPE& GetAt(POSITION pos) { return ToNode(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return ToNode(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE element) { ToNode(pos)->data = element; }
    // The position must belong to this list: ToNode rejects only null, and Unlink would otherwise
    // change this list's count and ends for a foreign node.
    void RemoveAt(POSITION pos) { Unlink(ToNode(pos)); }

    // A null pos inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION pos, ARG_TYPE element)
    {
        Node* next = pos ? ToNode(pos) : m_head;
        Node* node = NewNode(element);
        // The new node takes its own links first, while next->prev still names the old neighbour;
        // Link then redirects the neighbours to it. On an empty list both links stay null.
        node->next = next;
        node->prev = next ? next->prev : nullptr;
        Link(node);
        return ToPosition(node);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE element)
    {
        Node* prev = pos ? ToNode(pos) : m_tail;
        Node* node = NewNode(element);
        node->prev = prev;
        node->next = prev ? prev->next : nullptr;
        Link(node);
        return ToPosition(node);
    }

    // Searches from after startAfter (from the head when null).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // startAfter itself is not tested, so passing the previous result back in finds the next
        // equal element. Passing the last position finds nothing.
        for (Node* node = startAfter ? ToNode(startAfter)->next : m_head; node; node = node->next)
            if (node->data == value)
                return ToPosition(node);
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        // Indexes count from 0 at the head; one outside the list gives null instead of raising.
        // The walk is linear, so stepping with GetNext is cheaper for visiting the whole list.
        if (index < 0 || index >= m_count)
            return nullptr;
        Node* node = m_head;
        while (index-- > 0)
            node = node->next;
        return ToPosition(node);
    }

private:
    // Deriving from PositionTag is what lets a node pointer become a POSITION implicitly and
    // return through static_cast.
    struct Node : PositionTag {
        explicit Node(ARG_TYPE value) : data(value) {}
        Node* next = nullptr;
        Node* prev = nullptr;
        TYPE data;
    };

    static POSITION ToPosition(Node* node) { return node; }
    // The common null check for caller-supplied positions: GetAt, SetAt, RemoveAt, GetNext and
    // GetPrev all raise CInvalidArgException through it.
    static Node* ToNode(POSITION pos)
    {
        if (!pos)
            AfxThrowInvalidArgException();
        return static_cast<Node*>(pos);
    }
    Node* Head() const
    {
        if (!m_head)
            AfxThrowInvalidArgException();
        return m_head;
    }
    Node* Tail() const
    {
        if (!m_tail)
            AfxThrowInvalidArgException();
        return m_tail;
    }
    Node* Step(POSITION& pos, bool forward) const
    {
        Node* node = ToNode(pos);
        // pos is moved before the node is handed out, so the caller may remove the element just
        // returned and continue the walk.
        pos = ToPosition(forward ? node->next : node->prev);
        return node;
    }
    // Runs before any neighbour is changed, so when memory runs out the list is still as it was.
    static Node* NewNode(ARG_TYPE element)
    {
        Node* node = new (std::nothrow) Node(element);
        if (!node)
            AfxThrowMemoryException();
        return node;
    }
    // node's prev and next are already set.
    void Link(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node;
        (node->next ? node->next->prev : m_tail) = node;
        // Where a neighbour was missing, m_head or m_tail took the node instead; the first node of
        // an empty list becomes both ends.
        ++m_count;
    }
    // Closes the gap between the neighbours, or moves m_head or m_tail when the node was at an
    // end, and only then frees the node. Positions naming it are dead afterwards.
    void Unlink(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        --m_count;
        delete node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};
