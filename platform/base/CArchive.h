// The framework's archive: buffered binary serialisation over a CFile.
// Values are little-endian without padding; a string is a length prefix and its bytes.
#pragma once

#include "WinTypes.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/CString.h"

#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CObject;
struct CRuntimeClass;

// wchar_t has no common width: 2 bytes on Windows, 4 elsewhere.
template <class T>
constexpr bool kArchivable = std::is_arithmetic_v<T> && !std::is_same_v<T, wchar_t>;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };
    static constexpr int kDefaultBufferSize = 4096;

    // buffer, when given, is the caller's and must hold bufferSize bytes.
    CArchive(CFile* file, UINT mode, int bufferSize = kDefaultBufferSize, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Flushes a storing archive not yet closed (unless bNoFlushOnDelete), swallowing errors.
    ~CArchive();

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return (m_mode & load) == 0; }
    CFile* GetFile() const { return m_file; }

    // Fewer bytes than asked only at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Storing: writes the buffer out. Loading: gives unread buffered bytes back to the file.
    void Flush();
    void Close();
    // Detaches from the file without flushing or raising anything.
    void Abort();

    // Numbers travel in their own widths (LONG and DWORD are 4 bytes in both builds), bool as a
    // byte. Plain long differs between the builds: use LONG or LONGLONG.
    template <class T>
        requires kArchivable<T>
    CArchive& operator<<(T value)
    {
        using Stored = StoredType<T>;
        WriteRaw<sizeof(Stored)>(ToBits(static_cast<Stored>(value)));
        return *this;
    }
    template <class T>
        requires kArchivable<T>
    CArchive& operator>>(T& value)
    {
        using Stored = StoredType<T>;
        value = static_cast<T>(FromBits<Stored>(ReadRaw<sizeof(Stored)>()));
        return *this;
    }
    CArchive& operator<<(const CString& text);
    CArchive& operator<<(const char* text) { return *this << CString(text); }
    CArchive& operator>>(CString& text);

    // The framework's element counts: 16 bits, 0xFFFF then 32 bits, 0xFFFFFFFF then 64 bits.
    void WriteCount(ULONGLONG count);
    ULONGLONG ReadCount();

    // Objects and classes in the framework's tagged form (CArchiveObjects.cpp). A reference to
    // something already written is its map index; index 0 is the null object.
    void WriteObject(const CObject* object);
    // Creates and serialises a stored object, or returns the one already read; the class is
    // checked against requested before anything is created.
    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* cls);
    // A class, or (with objectTag) null and the tag of an object reference; schema gets the
    // stored schema.
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);
    void SerializeClass(const CRuntimeClass* cls);
    // Enters an object under the next map index, as if it had been written or read here.
    void MapObject(const CObject* object);
    // The schema of the object being read (once; then -1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_schema = schema; }
    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    // Raises endOfFile, before anything is allocated, when fewer bytes than that are left.
    void CheckAvailable(ULONGLONG bytes);

    // Text lines: WriteString writes the text as it is; ReadString reads up to a line feed and
    // drops it and a carriage return before it. FALSE when nothing was left.
    void WriteString(const char* text);
    BOOL ReadString(CString& line);

private:
    template <class T>
    using StoredType = std::conditional_t<std::is_same_v<T, bool>, BYTE, T>;

    template <class T>
    static ULONGLONG ToBits(T value)
    {
        if constexpr (std::is_floating_point_v<T>) {
            std::conditional_t<sizeof(T) == 4, DWORD, ULONGLONG> bits;
            static_assert(sizeof(bits) == sizeof(T));
            std::memcpy(&bits, &value, sizeof(T));
            return bits;
        } else {
            return static_cast<ULONGLONG>(static_cast<std::make_unsigned_t<T>>(value));
        }
    }
    template <class T>
    static T FromBits(ULONGLONG bits)
    {
        if constexpr (std::is_floating_point_v<T>) {
            std::conditional_t<sizeof(T) == 4, DWORD, ULONGLONG> narrow =
                static_cast<decltype(narrow)>(bits);
            T value;
            std::memcpy(&value, &narrow, sizeof(T));
            return value;
        } else {
            return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
        }
    }
    template <size_t N>
    void WriteRaw(ULONGLONG bits)
    {
        static_assert(N == 1 || N == 2 || N == 4 || N == 8, "no such archive width");
        BYTE bytes[N];
        for (size_t i = 0; i < N; ++i)
            bytes[i] = static_cast<BYTE>(bits >> (8 * i));
        Write(bytes, N);
    }
    template <size_t N>
    ULONGLONG ReadRaw()
    {
        static_assert(N == 1 || N == 2 || N == 4 || N == 8, "no such archive width");
        BYTE bytes[N];
        ReadExactly(bytes, N);
        ULONGLONG bits = 0;
        for (size_t i = 0; i < N; ++i)
            bits |= static_cast<ULONGLONG>(bytes[i]) << (8 * i);
        return bits;
    }

    // Raises endOfFile when the file ends first.
    void ReadExactly(void* buffer, UINT count);
    // A string's length prefix; wide is set by the marked wide form.
    ULONGLONG ReadStringLength(bool& wide);
    void FillBuffer();
    void WriteBuffer();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_file;
    UINT m_mode;
    BYTE* m_buffer;
    bool m_ownsBuffer;
    UINT m_bufferSize;
    UINT m_cursor = 0;   // next byte to read or write
    UINT m_limit = 0;    // loading: bytes held in the buffer

    // Loading: what each map index stands for.
    struct MapEntry {
        void* item;
        bool isClass;
        UINT schema;
    };
    void CheckMapRoom() const;
    DWORD NextIndex();
    void WriteIndex(DWORD index, DWORD bigFlag);
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<MapEntry> m_loadArray;
    DWORD m_mapCount = 1;
    UINT m_schema = static_cast<UINT>(-1);
};
