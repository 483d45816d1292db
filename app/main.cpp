#include <cstdio>

int main(int, char**) {
  std::printf("KeldarChat 5.0.311\n");
  return 0;
}
