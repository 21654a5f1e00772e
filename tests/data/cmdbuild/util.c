/* USART1 at 115200 baud on PA9, archived as libcore.a. */
#include <stdint.h>

#define REG(address) (*(volatile uint32_t*)(address))
#define RCC_APB2ENR REG(0x40021018u)
#define GPIOA_CRH REG(0x40010804u)
#define USART1_SR REG(0x40013800u)
#define USART1_DR REG(0x40013804u)
#define USART1_BRR REG(0x40013808u)
#define USART1_CR1 REG(0x4001380Cu)

void usart_start(void)
{
    RCC_APB2ENR |= (1u << 2) | (1u << 14);
    GPIOA_CRH = (GPIOA_CRH & ~(0xFu << 4)) | (0xBu << 4);
    /* 24000000 / 115200 truncates to 208, the divider for a 24 MHz clock. */
    USART1_BRR = 24000000u / 115200u;
    USART1_CR1 = (1u << 13) | (1u << 3);
}

void usart_puts(const char* text)
{
    for (; *text; ++text) {
        /* Each byte waits for status bit 7 before it is written. The loop stops at the terminating
           NUL, which is not sent. */
        while ((USART1_SR & (1u << 7)) == 0) {
        }
        USART1_DR = (uint32_t)(unsigned char)*text;
    }
}
