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
// bound in the program to F_mdl::EncloseF and F_mdl::CalcF of one slot.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formula/EncloseF.h"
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
  // depth (x's precision ends the halving sooner in most places)...
  static constexpr int kEdgeDepth = 60;
  // ...spending at most this many pieces per column beyond the finest width.
  static constexpr int kEdgePiecesPerColumn = 256;
  // A whole cover halves at most this many pieces per column on average:
  // a formula whose enclosures never decide (1/(x-x) is maybe defined
  // everywhere) ends the halving there, and what is left is drawn as its
  // enclosures say.
  static constexpr int kPiecesPerColumn = 32;

  // Whether covers record the polylines and bands of the vector pictures;
  // the screen needs only the runs. On at first.
  void SetTracing(bool on) { tracing_ = on; }

  // Covers every column of the frame's pixel grid. The buffers of the last
  // cover are reused: after the first few redraws nothing is allocated.
  template <class Enclose, class Calc>
  void Cover(const WorldFrame& frame, Enclose&& enclose, Calc&& calc) {
    Run(frame, enclose, calc, [&](double x) { return Evaluate(calc, x); });
  }
  // The same with the values at the columns' edges given: ys[c] and ok[c]
  // (columns + 1 of each) at ColumnEdge(frame, c), as CalcFBlock gives them
  // for all edges at once, which is cheaper than one call per edge.
  template <class Enclose, class Calc>
  void Cover(const WorldFrame& frame, std::span<const double> ys, std::span<const bool> ok,
             Enclose&& enclose, Calc&& calc) {
    const std::size_t edges = static_cast<std::size_t>(std::max(frame.PixelWidth(), 0)) + 1;
    if (ys.size() < edges || ok.size() < edges) {
      Cover(frame, enclose, calc);
      return;
    }
    std::size_t next = 0;
    Run(frame, enclose, calc, [&](double x) {
      const End end{x, ys[next], ok[next] && std::isfinite(ys[next])};
      ++next;
      return end;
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

  template <class Enclose, class Calc, class EdgeAt>
  void Run(const WorldFrame& frame, Enclose& enclose, Calc& calc, EdgeAt edgeAt);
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
  bool RowsBetween(double p, double q, int& from, int& to) const;
  // Values are drawn as singles, as every world coordinate is.
  double PixelY(double y) const { return frame_.PixelY(SaturateToSingle(y)); }
  bool Beyond(const End& end) const {
    const double p = PixelY(end.y);
    return !(p >= 0.0 && p < rows_);
  }
  void AddRows(int from, int to);
  void EndColumn();
  // A continuous piece's ends to the current polyline.
  void Trace(const End& a, const End& b);
  void BreakChain();
  void PushVertex(const CoverPoint& point);
  void AddBand(double x0, double x1, double lo, double hi);
  // Handles one piece: true when it is to be halved.
  bool Settle(const Piece& piece, const F_mdl::FEnclosure& e);

  WorldFrame frame_;
  int columns_ = 0;
  int rows_ = 0;
  int edgePieces_ = 0;  // pieces beyond the finest width left in this column
  long halvings_ = 0;   // halvings left in this cover

  std::vector<RowRun> runs_;
  std::vector<std::size_t> columnStart_;
  std::vector<RowRun> column_;  // this column's rows, as found
  std::vector<CoverPoint> vertices_;
  std::vector<std::size_t> chainStarts_;
  std::vector<CoverBand> bands_;
  mutable std::vector<RowRun> widenScratch_;
  bool tracing_ = true;
  bool chainOpen_ = false;
  bool pendingVertex_ = false;  // lastVertex_ is still to be pushed
  CoverPoint lastVertex_{};
  int lastCellC_ = 0;  // the pixel cell of the last vertex pushed
  int lastCellR_ = 0;
  std::size_t enclosures_ = 0;
  std::size_t evaluations_ = 0;
};

template <class Enclose, class Calc, class EdgeAt>
void LineCover::Run(const WorldFrame& frame, Enclose& enclose, Calc& calc, EdgeAt edgeAt) {
  Begin(frame);
  if (columns_ == 0) return;
  // Depth-first, left piece first: the pieces of a column come in order of
  // x, which the polylines rely on. The stack never holds more than one
  // piece per depth plus one.
  std::array<Piece, kEdgeDepth + 2> stack{};
  End left = edgeAt(ColumnEdge(frame, 0));
  for (int c = 0; c < columns_; ++c) {
    edgePieces_ = kEdgePiecesPerColumn;
    const End right = edgeAt(ColumnEdge(frame, c + 1));
    std::size_t size = 0;
    stack[size++] = Piece{left, right, 0};
    while (size > 0) {
      const Piece piece = stack[--size];
      ++enclosures_;
      const double x0 = std::min(piece.a.x, piece.b.x);
      const double x1 = std::max(piece.a.x, piece.b.x);
      if (!Settle(piece, enclose(x0, x1))) continue;
      --halvings_;
      const End mid = Evaluate(calc, piece.a.x + (piece.b.x - piece.a.x) / 2.0);
      stack[size++] = Piece{mid, piece.b, piece.depth + 1};
      stack[size++] = Piece{piece.a, mid, piece.depth + 1};
    }
    EndColumn();
    left = right;
  }
  BreakChain();
  if (tracing_) chainStarts_.push_back(vertices_.size());
}

}  // namespace line_cover
