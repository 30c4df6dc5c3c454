// The null program: a process whose start and end drive an e-mail-only reminder; it does nothing.
int main()
{
    return 0;
}
