#pragma once
// One catalogue shape: its number, its 0/1 matrix and its difficulty class.
#include <cstdint>
#include <memory>

#include "board/BlockMatrix.h"
#include "board/ContainerLevel.h"

struct BlockStyle {
    int32_t id = 0;
    BlockMatrixPtr matrix;
    ContainerLevel level = ContainerLevel::undefine;

    BlockStyle() = default;
    BlockStyle(int32_t id_, ContainerLevel level_, BlockMatrixPtr matrix_)
        : id(id_), matrix(std::move(matrix_)), level(level_) {}
    BlockStyle(int32_t id_, BlockMatrixPtr matrix_) : id(id_), matrix(std::move(matrix_)) {}
};
