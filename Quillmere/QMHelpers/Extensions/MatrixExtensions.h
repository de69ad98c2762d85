#pragma once
// Path finding, search and quarter turns on Array2D. A cell is (x, y) with x in [0, width) and
// y in [0, height).
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Quillmere/QMHelpers/Class/Array2D.h"
#include "engine/core/Vector2Int.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMHelpers::Extensions {

class MatrixExtensions {
 public:
  // A* over four-connected cells, each step costing 1. Only the matrix's lengths are used;
  // isWalkable decides which cells may be entered (from itself is never asked). Returns the
  // cells from `from` to destination, both included, or nullopt when there is no path.
  //
  // Among equally short paths the result is fixed: lowest f-score with ties to the earliest
  // open entry, neighbours in the order up, down, right, left, and a predecessor replaced only
  // by a strictly shorter route. The open list is a plain vector on purpose: a priority queue
  // would order ties differently and change the paths.
  template <typename T, std::predicate<engine::Vector2Int> IsWalkable>
  static std::optional<std::vector<engine::Vector2Int>> FindPath(const Class::Array2D<T>& matrix,
                                                                 engine::Vector2Int from,
                                                                 engine::Vector2Int destination,
                                                                 IsWalkable isWalkable) {
    using engine::Vector2Int;
    std::vector<Vector2Int> openList{from};
    std::unordered_map<Vector2Int, Vector2Int> cameFrom;
    std::unordered_map<Vector2Int, float> gScore{{from, 0.0f}};
    std::unordered_map<Vector2Int, float> fScore{{from, TileDistance(from, destination)}};

    while (!openList.empty()) {
      Vector2Int current = GetNodeWithLowestFScore(openList, fScore);
      if (current == destination) return ReconstructPath(cameFrom, current);
      openList.erase(std::find(openList.begin(), openList.end(), current));

      for (Vector2Int neighbor : GetNeighbors(current, matrix)) {
        if (!isWalkable(neighbor)) continue;
        float tentative = gScore[current] + 1.0f;
        auto known = gScore.find(neighbor);
        if (known != gScore.end() && !(tentative < known->second)) continue;
        cameFrom[neighbor] = current;
        gScore[neighbor] = tentative;
        fScore[neighbor] = tentative + TileDistance(neighbor, destination);
        if (std::find(openList.begin(), openList.end(), neighbor) == openList.end()) openList.push_back(neighbor);
      }
    }
    return std::nullopt;
  }

  // The cell of the first element that is the same live object as item, scanning row y = 0
  // first, then x upward; (-1, -1) when none is. An empty or dead item matches the first empty
  // or destroyed element. Elements are Refs because a raw pointer cannot tell a destroyed object.
  template <typename T>
  static engine::Vector2Int IndexOf(const Class::Array2D<engine::Ref<T>>& matrix, const engine::Ref<T>& item) {
    bool wantAbsent = !item;
    for (int y = 0; y < matrix.height(); ++y)
      for (int x = 0; x < matrix.width(); ++x) {
        const engine::Ref<T>& element = matrix(x, y);
        if (wantAbsent ? !element : element == item) return {x, y};
      }
    return {-1, -1};
  }

  // A new array turned a quarter: result(i, k) = matrix(k, height - 1 - i), so the result is
  // height x width. Elements are copied; four turns give the input back.
  template <typename T>
  static Class::Array2D<T> Rotate(const Class::Array2D<T>& matrix) {
    int height = matrix.height();
    return Class::Array2D<T>::Generate(height, matrix.width(), [&](int i, int k) { return matrix(k, height - 1 - i); });
  }

  // Steps between two cells without obstacles; also FindPath's heuristic.
  static float TileDistance(engine::Vector2Int from, engine::Vector2Int to) {
    // 64-bit so that far-apart cells cannot overflow.
    std::int64_t dx = static_cast<std::int64_t>(from.x) - to.x;
    std::int64_t dy = static_cast<std::int64_t>(from.y) - to.y;
    return static_cast<float>(std::llabs(dx) + std::llabs(dy));
  }

 private:
  template <typename T>
  static std::vector<engine::Vector2Int> GetNeighbors(engine::Vector2Int node, const Class::Array2D<T>& matrix) {
    std::vector<engine::Vector2Int> neighbors;
    neighbors.reserve(4);
    if (node.y < matrix.height() - 1) neighbors.push_back({node.x, node.y + 1});
    if (node.y >= 1) neighbors.push_back({node.x, node.y - 1});
    if (node.x < matrix.width() - 1) neighbors.push_back({node.x + 1, node.y});
    if (node.x >= 1) neighbors.push_back({node.x - 1, node.y});
    return neighbors;
  }

  static engine::Vector2Int GetNodeWithLowestFScore(const std::vector<engine::Vector2Int>& openList,
                                                    const std::unordered_map<engine::Vector2Int, float>& fScore) {
    engine::Vector2Int best = openList[0];
    float bestScore = fScore.at(best);
    for (engine::Vector2Int node : openList) {
      float score = fScore.at(node);
      if (score < bestScore) {
        best = node;
        bestScore = score;
      }
    }
    return best;
  }

  static std::vector<engine::Vector2Int> ReconstructPath(
      const std::unordered_map<engine::Vector2Int, engine::Vector2Int>& cameFrom, engine::Vector2Int current) {
    std::vector<engine::Vector2Int> path{current};
    for (auto it = cameFrom.find(current); it != cameFrom.end(); it = cameFrom.find(current)) {
      current = it->second;
      path.push_back(current);
    }
    std::reverse(path.begin(), path.end());
    return path;
  }
};

}  // namespace Quillmere::QMHelpers::Extensions
