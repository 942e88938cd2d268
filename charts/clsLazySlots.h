#pragma once
// A fixed number of slots kept in blocks of 4096 whose memory is taken at
// the first write into each, so a chart that never gets a point costs
// nothing but its bookkeeping. Until then every slot reads as a
// value-initialised T.
//
// A copy shares the blocks and a block is copied only when one side writes
// into it while the other still holds it: taking a copy of a full ring (the
// Smith chart's replay does, of four rings of 3.2 MB) costs a few pointers,
// and the memory is taken as the writer moves on.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class clsLazySlots {
 public:
  static constexpr std::size_t BlockShift = 12;
  static constexpr std::size_t BlockSlots = std::size_t(1) << BlockShift;

  explicit clsLazySlots(std::size_t count) : m_count(count) {}

  std::size_t size() const { return m_count; }
  // True once any slot has been written (or copied in) since the last
  // Release.
  bool Allocated() const { return !m_blocks.empty(); }

  // A slot to write: its block is taken now, or copied when another
  // clsLazySlots still shares it.
  T& operator[](std::size_t k) {
    if (m_blocks.empty()) m_blocks.resize((m_count + BlockSlots - 1) >> BlockShift);
    std::shared_ptr<Block>& block = m_blocks[k >> BlockShift];
    if (!block)
      block = std::make_shared<Block>();
    else if (block.use_count() > 1)
      block = std::make_shared<Block>(*block);
    return (*block)[k & (BlockSlots - 1)];
  }
  const T& operator[](std::size_t k) const {
    if (m_blocks.empty()) return Unwritten();
    const std::shared_ptr<Block>& block = m_blocks[k >> BlockShift];
    return block ? (*block)[k & (BlockSlots - 1)] : Unwritten();
  }

  // Every slot reads as unwritten again; blocks nobody else shares go back.
  void Release() { std::vector<std::shared_ptr<Block>>().swap(m_blocks); }

  // Becomes a slot-for-slot copy of other, sharing its blocks until either
  // side writes into one.
  void CopyFrom(const clsLazySlots& other) {
    if (this == &other) return;
    m_count = other.m_count;
    m_blocks = other.m_blocks;
  }

 private:
  using Block = std::array<T, BlockSlots>;

  static const T& Unwritten() {
    static const T value{};
    return value;
  }

  std::size_t m_count;
  std::vector<std::shared_ptr<Block>> m_blocks;
};
