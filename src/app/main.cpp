#include <cstdio>
int main() { std::puts("boltsquad"); return 0; }
