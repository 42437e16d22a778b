/*
 * Converts a list of named, typed entries to and from the byte data of a state chunk. The Add
 * methods append to entries_. GetChunkDataSize and GetChunkData lay the entries out big-endian
 * after the magic. LoadChunk parses a chunk into a local vector, which replaces entries_ only when
 * every entry fits the stated size. The Find methods all go through FindEntry, which shares
 * cursor_ between searches, so lookups made in stored order each scan forward from the previous
 * hit.
 */
#include "aax/aax_chunk_data_parser.h"

#include <cstring>

#include "aax/aax_host_services.h"

namespace {

constexpr uint32_t kMagic = 0x01010101;

// Rounds up to the next multiple of 4: 7 becomes (7 + 3) & ~3 = 8, and 8 stays 8.
int64_t RoundUp4(int64_t n) { return (n + 3) & ~int64_t{3}; }

// Big-endian by explicit shifts: this format is not the plug-in's little-endian state.
void PutBig(unsigned char* at, uint64_t value, int bytes) {
  // The most significant byte goes first: value 0x0102 with bytes 2 gives 01 02, and any bits
  // above `bytes` bytes are dropped.
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

uint64_t GetBig(const unsigned char* at, int bytes) {
  uint64_t value = 0;
  // The inverse of PutBig: each byte shifts in below the ones already read.
  for (int i = 0; i < bytes; ++i) value = (value << 8) | at[i];
  return value;
}

const char* Prefix(int32_t type) {
  switch (type) {
    case AAX_CChunkDataParser::kFloat: return "f_";
    case AAX_CChunkDataParser::kInt32: return "l_";
    case AAX_CChunkDataParser::kDouble: return "d_";
    case AAX_CChunkDataParser::kInt16: return "s_";
    case AAX_CChunkDataParser::kText: return "r_";
    default: return nullptr;  // an unknown entry keeps two zero bytes
  }
}

// Bytes of an entry's value as laid out after its padded name; an unknown entry has none.
int64_t ValueBytes(const AAX_CChunkDataParser::Entry& e) {
  switch (e.type) {
    case AAX_CChunkDataParser::kDouble: return 8;
    case AAX_CChunkDataParser::kFloat:
    case AAX_CChunkDataParser::kInt32:
    case AAX_CChunkDataParser::kInt16: return 4;
    // The text plus its NUL, padded to 4: "abc" takes 4 bytes and "abcd" takes 8.
    case AAX_CChunkDataParser::kText: return RoundUp4(static_cast<int64_t>(e.text.size()) + 1);
    default: return 0;
  }
}

// What an entry's prefix, name and NUL take, padded to 4.
int64_t NameBytes(const AAX_CChunkDataParser::Entry& e) { return RoundUp4(static_cast<int64_t>(e.name.size()) + 3); }

// The length of the NUL-terminated bytes at `from`, looking no further than `end`; -1 when
// there is no NUL before it.
int64_t TerminatedLength(const unsigned char* data, int64_t from, int64_t end) {
  // memchr stops at `end`, so a name or text without a NUL is reported as -1 instead of being read
  // past its bound.
  const void* nul = std::memchr(data + from, 0, static_cast<size_t>(end - from));
  return nul ? static_cast<const unsigned char*>(nul) - (data + from) : -1;
}

}  // namespace

void AAX_CChunkDataParser::AddDouble(const char* name, double value) {
  Entry e;
  e.type = kDouble;
  e.name = name ? name : "";
  // The double's exact bit pattern goes into the low-to-high bits of `bits`; GetChunkData then
  // writes all 8 bytes big-endian.
  std::memcpy(&e.bits, &value, sizeof value);
  entries_.push_back(std::move(e));
}

void AAX_CChunkDataParser::AddInt32(const char* name, int32_t value) {
  Entry e;
  e.type = kInt32;
  e.name = name ? name : "";
  // The value passes through uint32 so a negative value fills only the low 32 bits: -1 is stored
  // as 0xFFFFFFFF, not as 64 set bits.
  e.bits = static_cast<uint32_t>(value);
  entries_.push_back(std::move(e));
}

void AAX_CChunkDataParser::AddString(const char* name, const AAX_CString& text) {
  Entry e;
  e.type = kText;
  e.name = name ? name : "";
  e.text = text.Get();
  entries_.push_back(std::move(e));
}

bool AAX_CChunkDataParser::FindDouble(const char* name, double* out) {
  int32_t i = FindEntry(name);
  // FindEntry has already moved the cursor by now, even when the type then turns out not to match.
  if (i < 0 || entries_[i].type != kDouble || !out) return false;
  std::memcpy(out, &entries_[i].bits, sizeof *out);
  return true;
}

bool AAX_CChunkDataParser::FindInt32(const char* name, int32_t* out) {
  int32_t i = FindEntry(name);
  if (i < 0 || entries_[i].type != kInt32 || !out) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(entries_[i].bits));
  return true;
}

bool AAX_CChunkDataParser::FindString(const char* name, AAX_IString* out) {
  int32_t i = FindEntry(name);
  if (i < 0 || entries_[i].type != kText || !out) return false;
  out->Set(entries_[i].text.c_str());
  return true;
}

int32_t AAX_CChunkDataParser::FindEntry(const char* name) {
  if (!name) name = "";
  const int32_t count = static_cast<int32_t>(entries_.size());
  // A cursor on the last entry, or beyond the list after it shrank, restarts at -1, so the whole
  // list is searched from 0. With three entries and cursor 0, the search visits 1 and 2, then
  // wraps to 0.
  const int32_t start = cursor_ < count - 1 ? cursor_ : -1;
  for (int32_t i = start + 1; i < count; ++i) {
    if (std::strcmp(entries_[i].name.c_str(), name) == 0) return cursor_ = i;
  }
  for (int32_t i = 0; i <= start; ++i) {
    if (std::strcmp(entries_[i].name.c_str(), name) == 0) return cursor_ = i;
  }
  // On a miss the cursor stays at start, which becomes -1 when the previous hit was the last
  // entry.
  cursor_ = start;
  return -1;
}

void AAX_CChunkDataParser::Clear() {
  // Resetting the cursor makes the next search start at entry 0; the version goes back to -1 until
  // a LoadChunk.
  cursor_ = -1;
  version_ = -1;
  entries_.clear();
}

int32_t AAX_CChunkDataParser::GetChunkDataSize() const {
  int64_t size = 4;
  // The sum is taken in int64 so many long names cannot wrap. One int32 entry named "gain" gives 4
  // + 8 + 4 = 16.
  for (const Entry& e : entries_) size += NameBytes(e) + ValueBytes(e);
  // Sizes above INT32_MAX are reported as -1.
  return size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

int32_t AAX_CChunkDataParser::GetChunkData(AAX_SStateChunk* chunk) const {
  if (!chunk) return kOverflow;
  const int32_t size = GetChunkDataSize();
  // The size field is written before any check, so callers see it even when the entries then
  // overflow.
  chunk->size = size;
  // A -1 from GetChunkDataSize is returned as it is, without touching the data.
  if (size < 1) return size;
  unsigned char* data = chunk->Data();
  // Zeroing the whole buffer supplies every NUL and padding byte, so only the prefixes, names and
  // values need copying below.
  std::memset(data, 0, static_cast<size_t>(size));
  PutBig(data, kMagic, 4);
  int64_t position = 4;
  for (const Entry& e : entries_) {
    // The entry's extent, padding included. An unknown entry has no value, yet is checked as if
    // it had 4 bytes: one at the end overflows, one before another entry fits in that one's room.
    const int64_t value_at = position + NameBytes(e);
    if (value_at + (e.type == kUnknown ? 4 : ValueBytes(e)) > size) {
      AAX_TraceToHost(kTracePriority, "AAX_CChunkDataParser::GetChunkData ERROR: %s",
                      "aborting: chunk data will overflow buffer");
      return kOverflow;
    }
    if (const char* prefix = Prefix(e.type)) std::memcpy(data + position, prefix, 2);
    // The name follows the 2-byte prefix; its NUL and the padding after it come from the memset.
    std::memcpy(data + position + 2, e.name.data(), e.name.size());
    position = value_at;
    switch (e.type) {
      case kDouble: PutBig(data + position, e.bits, 8); break;
      case kFloat:
      // A float's bits and an int32 both sit in the low 32 bits of `bits`.
      case kInt32: PutBig(data + position, e.bits & 0xFFFFFFFFu, 4); break;
      // An int16 writes 2 bytes; the other 2 of its 4-byte slot stay zero from the memset.
      case kInt16: PutBig(data + position, e.bits & 0xFFFFu, 2); break;
      // The text's NUL and padding also come from the memset.
      case kText: std::memcpy(data + position, e.text.data(), e.text.size()); break;
      default: break;
    }
    position += ValueBytes(e);
  }
  return 0;
}

bool AAX_CChunkDataParser::LoadChunk(const AAX_SStateChunk* chunk) {
  if (!chunk) return false;
  std::vector<Entry> read;
  const int64_t size = chunk->size;
  const unsigned char* data = chunk->Data();
  // At least 5 bytes are needed: the 4-byte magic and one byte of an entry.
  if (size >= 5 && GetBig(data, 4) == kMagic) {
    int64_t position = 4;
    while (position < size) {
      Entry e;
      // The search for the name's NUL is capped at kMaxPrefixedName bytes, or at the end of the
      // data if that comes sooner.
      const int64_t name_end = position + kMaxPrefixedName < size ? position + kMaxPrefixedName : size;
      const int64_t length = TerminatedLength(data, position, name_end);
      if (length < 0) return false;
      // Only the first byte of the prefix decides the kind; the second byte is skipped along with
      // it.
      const unsigned char kind = data[position];
      // A length of 2 or less, meaning only the prefix, leaves the name empty.
      if (length > 2) e.name.assign(reinterpret_cast<const char*>(data + position + 2), static_cast<size_t>(length - 2));
      // For an entry at 4 with "l_gain", the NUL is at offset 6, so the value starts at RoundUp4(4
      // + 6 + 1) = 12.
      position = RoundUp4(position + length + 1);
      const int64_t left = size - position;
      switch (kind) {
        case 'd':
          if (left < 8) return false;
          e.type = kDouble;
          e.bits = GetBig(data + position, 8);
          position += 8;
          break;
        case 'f':
        case 'l':
          if (left < 4) return false;
          e.type = kind == 'f' ? kFloat : kInt32;
          e.bits = GetBig(data + position, 4);
          position += 4;
          break;
        case 's':
          if (left < 2) return false;
          e.type = kInt16;
          e.bits = GetBig(data + position, 2);
          position += 4;
          break;
        case 'r': {
          // With no bytes left, there is no room for a NUL, so the entry is refused.
          const int64_t text = left > 0 ? TerminatedLength(data, position, size) : -1;
          if (text < 0) return false;
          e.type = kText;
          e.text.assign(reinterpret_cast<const char*>(data + position), static_cast<size_t>(text));
          position = RoundUp4(position + text + 1);
          break;
        }
        // An unknown kind keeps its entry as kUnknown with its name; it consumes no value bytes,
        // and parsing goes on at the next 4-byte boundary.
        default:
          break;
      }
      read.push_back(std::move(e));
    }
  }
  // The entries, cursor and version change only here, after the whole data has parsed, so any
  // early false return leaves the parser as it was.
  cursor_ = -1;
  version_ = chunk->version;
  entries_ = std::move(read);
  return true;
}
