// Line mode's curve of one formula from enclosures: which pixels of each
// column the curve passes through. Each column's x-range is cut into pieces,
// halved until a piece's enclosure is at most one row tall (or gives no row
// its ends do not already give) or the piece is 1/256 of a pixel wide. A
// piece on which the function is surely defined and continuous passes
// through every row between its values at its ends; the finest pieces add
// every row their enclosure holds (a curve that oscillates faster than a
// pixel fills a band). A piece surely without values draws nothing; one that
// may have a pole, a jump or the edge of the domain inside is halved on,
// past the finest width, so that each side runs to its limit (off the view
// at a pole) and nothing joins them.
//
// The result is kept per column as runs of rows, for the raster, and as
// polylines of the continuous pieces and rectangles of the bands, for the
// vector pictures. Plain C++: the enclosure and the evaluator are callables,
//   enclose(x0, x1) -> F_mdl::FEnclosure      calc(x, y&) -> bool
// bound in the program to F_mdl::EncloseF and F_mdl::CalcF of one slot, and
// optionally slope(x0, x1) -> F_mdl::FSlope (F_mdl::EncloseDF): a bound on
// the slope over a run of columns settles most columns of a smooth curve
// at once, from their edge values alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "formula/EncloseF.h"
#include "ui/plot/PixelRounding.h"
#include "ui/plot/WorldFrame.h"

namespace line_cover {

// Rows `from` to `to` of one column, both drawn, from <= to; row 0 is the top.
struct RowRun {
  int from;
  int to;
};

// A vertex of a polyline, in world units (y as the single it is drawn at).
struct CoverPoint {
  double x;
  float y;
};

// A band a curve fills within a piece: world x from x0 to x1, y from lo to
// hi, cut to the view.
struct CoverBand {
  double x0, x1;
  float lo, hi;
};

class LineCover {
 public:
  // Pieces are halved down to 1/2^kFinestDepth of a pixel's width...
  static constexpr int kFinestDepth = 8;
  // ...and, where a pole, a jump or a domain's edge may lie, on to this
  // depth, past the subnormal numbers, so that Ln(x) reaches the bottom of
  // any usual view (x's precision ends the halving sooner elsewhere)...
  static constexpr int kEdgeDepth = 1100;
  // ...spending at most this many pieces per column beyond the finest width.
  static constexpr int kEdgePiecesPerColumn = 256;
  // A whole cover halves at most this many pieces per column on average:
  // a formula whose enclosures never decide (1/(x-x) is maybe defined
  // everywhere) ends the halving there, and what is left is drawn as its
  // enclosures say.
  static constexpr int kPiecesPerColumn = 32;
  // A finest piece whose enclosure holds rows its ends do not is looked
  // into by the enclosures of its halves: where together they span no less
  // than this share of its height, the curve fills a band; where they
  // shrink, the enclosure was only wide (x / Abs(x) just left of 0 encloses
  // [-2, -1/2] at every width), and the curve runs through the piece's
  // ends and its middle.
  static constexpr double kBandShare = 0.75;
  // After a column whose enclosure leaves nothing to draw, the next columns
  // are enclosed at once: first this many, twice as many after each run
  // that lies wholly beyond the view or has no value (and is passed over),
  // up to the most; after a run that does not, as many columns are covered
  // one by one before the next try.
  static constexpr int kFirstSkip = 8;
  static constexpr int kMostSkip = 512;
  // A slope bound is asked for runs of up to this many columns, halved
  // after each run it does not settle, down to one column; after a failed
  // one-column try the next tries wait, twice as long each time, up to
  // the most.
  static constexpr int kSlopeRun = 32;
  static constexpr int kMostSlopeWait = 512;

  // Whether covers record the polylines and bands of the vector pictures;
  // the screen needs only the runs. On at first.
  void SetTracing(bool on) { tracing_ = on; }

  // Covers every column of the frame's pixel grid. The buffers of the last
  // cover are reused: after the first few redraws nothing is allocated.
  template <class Enclose, class Calc>
  void Cover(const WorldFrame& frame, Enclose&& enclose, Calc&& calc) {
    NoSlope none;
    Run(frame, enclose, none, calc, [&](int c) { return Evaluate(calc, ColumnEdge(frame, c)); });
  }
  // The same with a bound on the slope as well.
  template <class Enclose, class Slope, class Calc>
  void Cover(const WorldFrame& frame, Enclose&& enclose, Slope&& slope, Calc&& calc) {
    Run(frame, enclose, slope, calc, [&](int c) { return Evaluate(calc, ColumnEdge(frame, c)); });
  }
  // The same with the values at the columns' edges given: ys[c] and ok[c]
  // (columns + 1 of each) at ColumnEdge(frame, c), as CalcFBlock gives them
  // for all edges at once, which is cheaper than one call per edge.
  template <class Enclose, class Calc>
  void Cover(const WorldFrame& frame, std::span<const double> ys, std::span<const bool> ok,
             Enclose&& enclose, Calc&& calc) {
    NoSlope none;
    Cover(frame, ys, ok, enclose, none, calc);
  }
  // The same with a bound on the slope as well.
  template <class Enclose, class Slope, class Calc>
  void Cover(const WorldFrame& frame, std::span<const double> ys, std::span<const bool> ok,
             Enclose&& enclose, Slope&& slope, Calc&& calc) {
    const std::size_t edges = static_cast<std::size_t>(std::max(frame.PixelWidth(), 0)) + 1;
    if (ys.size() < edges || ok.size() < edges) {
      Run(frame, enclose, slope, calc, [&](int c) { return Evaluate(calc, ColumnEdge(frame, c)); });
      return;
    }
    Run(frame, enclose, slope, calc, [&](int c) {
      const auto at = static_cast<std::size_t>(c);
      return End{ColumnEdge(frame, c), ys[at], ok[at] && std::isfinite(ys[at])};
    });
  }
  // The abscissa of the left edge of column c (c = columns: the right edge
  // of the last).
  static double ColumnEdge(const WorldFrame& frame, int c) {
    return frame.WorldX(static_cast<double>(c));
  }

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The rows the curve passes through in column c, top to bottom, disjoint
  // and not touching (neighbouring runs are merged); none outside the grid.
  std::span<const RowRun> Runs(int column) const {
    if (column < 0 || column >= columns_) return {};
    return {runs_.data() + columnStart_[static_cast<std::size_t>(column)],
            runs_.data() + columnStart_[static_cast<std::size_t>(column) + 1]};
  }

  // The same cells widened to squares of `block` device pixels, as a point
  // of that line width is set (block 2: the cell, the one to its right,
  // the one below and the one diagonally between), cut to the grid; into
  // `out`, one column after another, with `starts` (Columns() + 1 entries)
  // telling where each column's runs begin. Block 1 copies the runs.
  void Widen(int block, std::vector<RowRun>& out, std::vector<std::size_t>& starts) const;

  // The continuous pieces as polylines: the vertices of polyline k are
  // Vertices()[ChainStarts()[k] .. ChainStarts()[k + 1]) (the last entry of
  // ChainStarts() closes the last polyline). One vertex per pixel cell the
  // curve enters at most, so a picture stays small. A polyline may run off
  // the view at either end; the picture cuts it at the edge.
  std::span<const CoverPoint> Vertices() const { return vertices_; }
  std::span<const std::size_t> ChainStarts() const { return chainStarts_; }
  // Where the finest pieces filled a band, its rectangles (neighbouring
  // rectangles of one column merged); to be drawn as filled shapes.
  std::span<const CoverBand> Bands() const { return bands_; }

  // Enclosures and evaluations the last cover made.
  std::size_t Enclosures() const { return enclosures_; }
  std::size_t Evaluations() const { return evaluations_; }

 private:
  struct End {
    double x;
    double y;
    bool ok;
  };
  struct Piece {
    End a;
    End b;
    int depth;
  };
  // What becomes of a piece.
  enum class Verdict { kDone, kHalve, kBand };
  // Stands for the slope bound when there is none.
  struct NoSlope {};

  template <class Enclose, class Slope, class Calc, class EdgeAt>
  void Run(const WorldFrame& frame, Enclose& enclose, Slope& slope, Calc& calc, EdgeAt edgeAt);
  // Whether a run's slope bound settles the column between a and b as the
  // column's own enclosure would, and if so settles it; `nothing` tells
  // whether the column has nothing to draw.
  bool SettleBySlope(const End& a, const End& b, const F_mdl::FSlope& s, bool& nothing);
  // Whether a slope bound can settle columns at all.
  static bool Usable(const F_mdl::FSlope& s) {
    return s.defined == F_mdl::Surety::Surely && s.continuous == F_mdl::Surety::Surely &&
           std::isfinite(s.dlo) && std::isfinite(s.dhi) && s.dlo <= s.dhi;
  }
  template <class Calc>
  End Evaluate(Calc& calc, double x) {
    End end{x, 0.0, false};
    ++evaluations_;
    end.ok = calc(x, end.y) && std::isfinite(end.y);
    return end;
  }
  void Begin(const WorldFrame& frame);
  // Rows between two pixel ordinates (either order), cut to the grid; false
  // when none lies in it.
  bool RowsBetween(double p, double q, int& from, int& to) const {
    const double lo = std::min(p, q);
    const double hi = std::max(p, q);
    // Written so that NaN fails it too.
    if (!(hi >= 0.0 && lo < rows_)) return false;
    from = lo < 0.0 ? 0 : FloorToInt(lo);
    to = hi >= rows_ ? rows_ - 1 : FloorToInt(hi);
    return true;
  }
  // Values are drawn as singles, as every world coordinate is.
  double PixelY(double y) const { return frame_.PixelY(SaturateToSingle(y)); }
  bool Beyond(const End& end) const {
    const double p = PixelY(end.y);
    return !(p >= 0.0 && p < rows_);
  }
  void AddRows(int from, int to) { column_.push_back(RowRun{from, to}); }
  void EndColumn() {
    if (column_.size() == 1) {  // the usual column
      runs_.push_back(column_[0]);
      columnStart_.push_back(runs_.size());
      column_.clear();
      return;
    }
    EndMixedColumn();
  }
  // A column with no rows or with several runs: sorted and merged.
  void EndMixedColumn();
  // A continuous piece's ends to the current polyline.
  void Trace(const End& a, const End& b);
  void BreakChain();
  void PushVertex(const CoverPoint& point);
  void AddBand(double x0, double x1, double lo, double hi);
  // Handles one piece, or tells that it is to be halved or looked into as
  // a band (SettleBand, with the value at its middle and the enclosures of
  // its halves).
  Verdict Settle(const Piece& piece, const F_mdl::FEnclosure& e);
  // Whether an enclosure leaves nothing to draw: no value, or none in the
  // grid.
  bool Nothing(const F_mdl::FEnclosure& e) const {
    int from = 0;
    int to = 0;
    double top = 0.0;
    double bottom = 0.0;
    return e.defined == F_mdl::Surety::SurelyNot || !Held(e, from, to, top, bottom);
  }
  // The rows an enclosure holds (false: none in the grid), and its top
  // and bottom as pixel ordinates.
  bool Held(const F_mdl::FEnclosure& e, int& from, int& to, double& top, double& bottom) const {
    // A bound that says nothing (NaN, or the ends crossed) is no bound.
    const double lo = e.lo <= e.hi ? e.lo : -std::numeric_limits<double>::infinity();
    const double hi = e.lo <= e.hi ? e.hi : std::numeric_limits<double>::infinity();
    top = PixelY(hi);
    bottom = PixelY(lo);
    return RowsBetween(top, bottom, from, to);
  }
  void SettleBand(const Piece& piece, const End& mid, const F_mdl::FEnclosure& e,
                  const F_mdl::FEnclosure& left, const F_mdl::FEnclosure& right);

  WorldFrame frame_;
  int columns_ = 0;
  int rows_ = 0;
  int edgePieces_ = 0;       // pieces beyond the finest width left in this column
  long halvings_ = 0;        // halvings left in this cover
  double rowHeight_ = 0.0;   // a row's height in world units
  double frameScale_ = 0.0;  // the larger magnitude of the view's top and bottom

  std::vector<RowRun> runs_;
  std::vector<std::size_t> columnStart_;
  std::vector<RowRun> column_;  // this column's rows, as found
  std::vector<CoverPoint> vertices_;
  std::vector<std::size_t> chainStarts_;
  std::vector<CoverBand> bands_;
  mutable std::vector<RowRun> widenScratch_;
  std::vector<Piece> stack_;
  bool tracing_ = true;
  bool chainOpen_ = false;
  bool pendingVertex_ = false;  // lastVertex_ is still to be pushed
  CoverPoint lastVertex_{};
  int lastCellC_ = 0;  // the pixel cell of the last vertex pushed
  int lastCellR_ = 0;
  std::size_t enclosures_ = 0;
  std::size_t evaluations_ = 0;
};

template <class Enclose, class Slope, class Calc, class EdgeAt>
void LineCover::Run(const WorldFrame& frame, Enclose& enclose, Slope& slope, Calc& calc,
                    EdgeAt edgeAt) {
  constexpr bool kSlopes = !std::is_same_v<std::remove_cvref_t<Slope>, NoSlope>;
  Begin(frame);
  if (columns_ == 0) return;
  // Depth-first, left piece first: the pieces of a column come in order of
  // x, which the polylines rely on. The stack never holds more than one
  // piece per depth plus one.
  std::vector<Piece>& stack = stack_;
  End left = edgeAt(0);
  int skip = kFirstSkip;
  bool tryToSkip = false;
  int wait = 0;  // columns before the next try, after one that failed
  // The slope bound of the columns before slopeEnd, and the next try's.
  F_mdl::FSlope run{};
  int slopeEnd = 0;
  int slopeRun = kSlopeRun;
  int slopeWait = 0;
  int slopeBackoff = kSlopeRun;
  for (int c = 0; c < columns_; ++c) {
    if (wait > 0) --wait;
    if (tryToSkip && wait == 0 && c + skip <= columns_) {
      ++enclosures_;
      const double a = ColumnEdge(frame, c);
      const double b = ColumnEdge(frame, c + skip);
      if (Nothing(enclose(std::min(a, b), std::max(a, b)))) {
        for (int k = 0; k < skip; ++k) EndColumn();
        BreakChain();
        c += skip - 1;
        left = edgeAt(c + 1);
        skip = std::min(2 * skip, kMostSkip);
        continue;
      }
      wait = skip;
      skip = kFirstSkip;
    }
    const End right = edgeAt(c + 1);
    if constexpr (kSlopes) {
      if (slopeWait > 0) --slopeWait;
      if (c >= slopeEnd && slopeWait == 0) {
        const int k = std::min(slopeRun, columns_ - c);
        ++enclosures_;
        const double a = ColumnEdge(frame, c);
        const double b = ColumnEdge(frame, c + k);
        run = slope(std::min(a, b), std::max(a, b));
        if (Usable(run)) {
          slopeEnd = c + k;
          slopeRun = std::min(2 * slopeRun, kSlopeRun);
          slopeBackoff = kSlopeRun;
        } else if (slopeRun > 1) {
          slopeRun /= 2;
        } else {
          slopeWait = slopeBackoff;
          slopeBackoff = std::min(2 * slopeBackoff, kMostSlopeWait);
          slopeRun = kSlopeRun;
        }
      }
      bool nothing = false;
      if (c < slopeEnd && SettleBySlope(left, right, run, nothing)) {
        tryToSkip = nothing;
        EndColumn();
        left = right;
        continue;
      }
    }
    edgePieces_ = kEdgePiecesPerColumn;
    std::size_t size = 0;
    stack[size++] = Piece{left, right, 0};
    bool nothing = false;  // the column's own enclosure leaves nothing to draw
    while (size > 0) {
      const Piece piece = stack[--size];
      ++enclosures_;
      const double x0 = std::min(piece.a.x, piece.b.x);
      const double x1 = std::max(piece.a.x, piece.b.x);
      const F_mdl::FEnclosure e = enclose(x0, x1);
      if (piece.depth == 0) nothing = Nothing(e);
      const Verdict verdict = Settle(piece, e);
      if (verdict == Verdict::kDone) continue;
      const End mid = Evaluate(calc, piece.a.x + (piece.b.x - piece.a.x) / 2.0);
      if (verdict == Verdict::kBand) {
        enclosures_ += 2;
        const double xm = mid.x;
        SettleBand(piece, mid, e, enclose(std::min(piece.a.x, xm), std::max(piece.a.x, xm)),
                   enclose(std::min(xm, piece.b.x), std::max(xm, piece.b.x)));
        continue;
      }
      --halvings_;
      stack[size++] = Piece{mid, piece.b, piece.depth + 1};
      stack[size++] = Piece{piece.a, mid, piece.depth + 1};
    }
    tryToSkip = nothing;
    EndColumn();
    left = right;
  }
  BreakChain();
  if (tracing_) chainStarts_.push_back(vertices_.size());
}

}  // namespace line_cover
