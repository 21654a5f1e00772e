/* Writes one line on USART1 through the archived helper, then stops. */
void usart_start(void);
void usart_puts(const char* text);

int main(void)
{
    usart_start();
    usart_puts("hello from the command builder\n");
    for (;;) {
    }
}
